/*
 * Runs the windowed game from opening the front end to shutting the world down. Each pass of the
 * loop polls events, advances the world, mixes sound, draws and presents, with the pacer around
 * it. Scripted back presses, the frame record, the screenshot and the time limit hook into fixed
 * points of that pass. Every exit path shuts the world down before the front end is destroyed.
 */
#include "platform/sdl/desktop.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "platform/sdl/device_services.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/frame_record.h"
#include "platform/sdl/front_end.h"

namespace ov {

namespace {

WindowOptions windowOptions(World& world, const AppOptions& o) {
  WindowOptions w;
  w.width = o.windowWidth > 0 ? o.windowWidth : world.config().get<int>("window.width", 540);
  w.height = o.windowHeight > 0 ? o.windowHeight : world.config().get<int>("window.height", 900);
  return w;
}

}  // namespace

int runDesktop(World& world, const AppOptions& options, bool processEnds) {
  std::string err;
  auto fe = FrontEnd::open(world, windowOptions(world, options), err);
  if (!fe) {
    std::fprintf(stderr, "ovelspire: %s\n", err.c_str());
    world.shutdown();
    return 1;
  }
  installDesktopDevice(world);
  if (!openFirstScene(world, options.scene)) {
    world.shutdown();
    return 1;
  }
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(fe->window());
  // Stays 0 when the display or its mode cannot be read.
  const int hz =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
  FramePacer pacer(fe->vsync(), hz);
  const Uint64 start = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  int rc = 0;
  std::vector<float> backAt = options.backAt;  // scripted back key presses, earliest first
  // Latest first, so that back() is the earliest and pop_back() removes it: 5, 1, 3 becomes 5, 3,
  // 1.
  std::sort(backAt.begin(), backAt.end(), std::greater<float>());
  long frames = 0;
  std::vector<DrawnPicture> record;
  while (true) {
    const float dt = pacer.beginFrame();
    if (!fe->pollEvents()) break;
    // At most one press per frame, so two times due together are delivered in successive frames.
    // It is set before world.frame() so that this frame sees it.
    if (!backAt.empty() && (SDL_GetPerformanceCounter() - start) / frequency >= backAt.back()) {
      world.input().backDown = true;
      backAt.pop_back();
    }
    world.frame(dt);
    if (world.device().quitRequested()) break;
    fe->mix();
    // Must be requested before draw(), which fills the record.
    if (!options.recordFrame.empty()) fe->recordNextDraw(&record);
    fe->draw();
    ++frames;
    if (!options.recordFrame.empty()) {
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(fe->renderer(), &w, &h);
      if (!writeFrameRecord(options.recordFrame, w, h, fe->drawClip(), record, err)) {
        std::fprintf(stderr, "ovelspire: %s\n", err.c_str());
        rc = 1;
      }
      break;
    }
    // Taken before present(), because SDL does not guarantee the back buffer's contents
    // afterwards.
    if (!options.screenshot.empty() &&
        (SDL_GetPerformanceCounter() - start) / frequency >= options.screenshotAfter) {
      if (!fe->saveScreenshot(options.screenshot, err)) {
        std::fprintf(stderr, "ovelspire: %s\n", err.c_str());
        rc = 1;
      }
      break;
    }
    fe->present();
    pacer.endFrame();
    if (options.runFor > 0 && (SDL_GetPerformanceCounter() - start) / frequency >= options.runFor)
      break;
  }
  if (options.runFor > 0) std::printf("frames %ld\n", frames);
  world.shutdown();
  if (processEnds) fe->leaveForExit();
  return rc;
}

}  // namespace ov
