// A level's start in a window: the scene loaded (its pictures read, and before deferred
// decoding decoded) and its first frame drawn and presented, with the game's own World and
// the software renderer (dummy video driver) at the default 540 x 900. The window is opened
// before the clock starts; the time is the load plus the first frame, the wait the player
// sees between asking for the level and seeing it.
//
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/release/bench/bench_scene_start
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/app.h"
#include "engine/core/world.h"
#include "platform/sdl/front_end.h"

namespace {

const char* const kScenes[] = {"Home", "Play0", "Play2"};

void BM_SceneToFirstFrame(benchmark::State& state) {
  const char* scene = kScenes[state.range(0)];
  state.SetLabel(scene);
  for (auto _ : state) {
    ov::AppOptions o;
    o.headless = true;
    o.testRun = true;
    std::string err;
    auto w = ov::makeWorld(o, err);
    if (!w) {
      state.SkipWithError(err.c_str());
      return;
    }
    w->device().setEcho(false);
    ov::WindowOptions wo;
    wo.vsync = false;
    wo.sound = false;
    auto fe = ov::FrontEnd::open(*w, wo, err);
    if (!fe) {
      state.SkipWithError(err.c_str());
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!w->loadSceneNow(scene)) {
      state.SkipWithError("the scene was refused");
      return;
    }
    fe->frame(1 / 60.f);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_SceneToFirstFrame)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
