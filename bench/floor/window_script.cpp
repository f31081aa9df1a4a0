// The game in a window, played by a scenario script in real time: the busy moment of a level
// measured beside the floor (bench_floor_compare).
//
//   bench_window_script SCRIPT WxH DATA_DIR --measure SECONDS
//   bench_window_script SCRIPT WxH DATA_DIR --record DIR [--record-after SECONDS]
//
// The World is the desktop game's (config, content, stored settings in DATA_DIR, the network),
// the window the desktop's FrontEnd; the script (docs/scenarios.md) moves the pointer, one
// frame of 1/60 s at a time, and every frame is mixed, drawn and presented, paced at the
// display's rate as the game's own loop is (frame_pacer.h). The busy moment starts at the
// first frame in which the object "Water" is active (the shower running). With --measure,
// the process's CPU time (every thread, user + system) is read at that frame and SECONDS of
// wall time later, and "cpu C wall W frames N" is printed; with --record, the frame drawn
// SECONDS (default 1) into the moment is written as a frame record (frame_record.h) for
// bench_floor. Either way the program then exits; it fails when the moment never comes.
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/core/world.h"
#include "platform/headless/scenario.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/frame_record.h"
#include "platform/sdl/front_end.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
         u.ru_stime.tv_usec / 1e6;
}

double now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

struct Done {};  // thrown out of the script once the measure is taken

}  // namespace

int main(int argc, char** argv) {
  using namespace ov;
  if (argc < 6) {
    std::fprintf(stderr,
                 "usage: bench_window_script SCRIPT WxH DATA_DIR --measure SECONDS\n"
                 "       bench_window_script SCRIPT WxH DATA_DIR --record DIR "
                 "[--record-after SECONDS]\n");
    return 2;
  }
  const std::string script = argv[1], size = argv[2], data = argv[3], mode = argv[4];
  double measure = 0, recordAfter = 1;
  std::string recordDir;
  if (mode == "--measure") {
    measure = std::atof(argv[5]);
  } else if (mode == "--record") {
    recordDir = argv[5];
    if (argc > 7 && std::string(argv[6]) == "--record-after") recordAfter = std::atof(argv[7]);
  } else {
    std::fprintf(stderr, "bench_window_script: unknown mode %s\n", mode.c_str());
    return 2;
  }
  AppOptions o;
  o.dataDir = data;
  std::string err;
  auto world = makeWorld(o, err);
  if (!world) {
    std::fprintf(stderr, "bench_window_script: %s\n", err.c_str());
    return 1;
  }
  world->device().setEcho(false);
  WindowOptions w;
  if (std::sscanf(size.c_str(), "%dx%d", &w.width, &w.height) != 2) {
    std::fprintf(stderr, "bench_window_script: bad size %s\n", size.c_str());
    return 2;
  }
  auto fe = FrontEnd::open(*world, w, err);
  if (!fe) {
    std::fprintf(stderr, "bench_window_script: %s\n", err.c_str());
    return 1;
  }
  SDL_DisplayMode dm{};
  const int display = SDL_GetWindowDisplayIndex(fe->window());
  const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &dm) == 0 ? dm.refresh_rate : 0;
  FramePacer pacer(fe->vsync(), hz);
  pacer.beginFrame();

  bool busy = false;
  double busyAt = 0, cpuAt = 0;
  long frames = 0;
  std::vector<DrawnPicture> record;
  int rc = 1;
  ScenarioRunner runner(*world);
  runner.setQuiet(true);
  runner.setFrameHook([&] {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (!busy && world->find("Water")) {
      busy = true;
      busyAt = now();
      cpuAt = cpuSeconds();
    }
    const bool recordNow = busy && !recordDir.empty() && now() - busyAt >= recordAfter;
    fe->mix();
    if (recordNow) fe->recordNextDraw(&record);
    fe->draw();
    if (recordNow) {
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(fe->renderer(), &ow, &oh);
      std::string e;
      rc = writeFrameRecord(recordDir, ow, oh, fe->drawClip(), record, e) ? 0 : 1;
      if (rc) std::fprintf(stderr, "bench_window_script: %s\n", e.c_str());
      throw Done{};
    }
    fe->present();
    pacer.endFrame();
    pacer.beginFrame();
    if (busy) ++frames;
    if (busy && measure > 0 && now() - busyAt >= measure) {
      std::printf("cpu %.4f wall %.4f frames %ld\n", cpuSeconds() - cpuAt, now() - busyAt, frames);
      rc = 0;
      throw Done{};
    }
  });
  try {
    runner.runFile(script);
    std::fprintf(stderr, "bench_window_script: the script ended before its busy moment%s%s\n",
                 runner.failure().empty() ? "" : ": ", runner.failure().c_str());
  } catch (const Done&) {
  }
  std::fflush(stdout);
  world->shutdown();
  fe->leaveForExit();
  fe.reset();
  std::_Exit(rc);
}
