// The desktop window: time from nothing to the first presented frame (SDL start, window,
// renderer, first upload and draw), an idle frame of a small scene (events, World::frame,
// mixing, drawing, present: a frame where nothing changed draws and presents nothing), and the
// same with one small sprite moving, with vsync off, so that it measures work rather than
// waiting.
//
// Run under a headless video driver, e.g.
//   SDL_AUDIODRIVER=dummy build/release/bench/bench_desktop_frame
// Each benchmark runs with the software renderer (dummy video driver) and with OpenGL
// (offscreen video driver; on a machine without a GPU that is Mesa's CPU rasteriser).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/audio/register.h"
#include "engine/camera/register.h"
#include "engine/core/world.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "platform/sdl/front_end.h"

namespace {

const char* const kDrivers[] = {"dummy", "offscreen"};

std::shared_ptr<ov::Texture> picture(int w, int h) {
  auto t = ov::Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->setPixel(x, y, {x / float(w), y / float(h), 0.5f, 1});
  t->apply();
  return t;
}

// A full-view background and 40 small sprites, half of them half-transparent.
void fill(ov::World& w) {
  w.device().setEcho(false);
  w.settings().openInMemory();
  ov::registerCamera(w);
  ov::registerRender(w);
  ov::registerAudio(w);
  auto& bg = w.create("bg").addComponent<ov::SpriteRenderer>();
  bg.sprite = ov::Sprite::whole(picture(600, 1000));
  auto icon = picture(64, 64);
  for (int i = 0; i < 40; ++i) {
    ov::GameObject& o = w.create("icon" + std::to_string(i));
    o.setPosition({-2.5f + (i % 5) * 1.25f, -4 + (i / 5) * 1.1f});
    o.setRotation(static_cast<float>(i * 9));
    auto& r = o.addComponent<ov::SpriteRenderer>();
    r.sprite = ov::Sprite::whole(icon);
    r.sortingOrder = 1;
    if (i % 2) r.color.a = 0.5f;
  }
}

std::unique_ptr<ov::FrontEnd> openWindow(ov::World& w, const char* driver, std::string& err) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  ov::WindowOptions o;  // 540 x 900, the default window
  o.vsync = false;
  return ov::FrontEnd::open(w, o, err);
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const char* driver = kDrivers[state.range(0)];
  state.SetLabel(driver);
  for (auto _ : state) {
    ov::World w;
    fill(w);
    const auto start = std::chrono::steady_clock::now();
    std::string err;
    auto fe = openWindow(w, driver, err);
    if (!fe) {
      state.SkipWithError(err.c_str());
      return;
    }
    fe->frame(1 / 60.f);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
  const char* driver = kDrivers[state.range(0)];
  ov::World w;
  fill(w);
  std::string err;
  auto fe = openWindow(w, driver, err);
  if (!fe) {
    state.SkipWithError(err.c_str());
    return;
  }
  state.SetLabel(std::string(driver) + " (" + fe->rendererInfo().name + ")");
  for (int i = 0; i < 10; ++i) fe->frame(1 / 60.f);  // textures made, caches warm
  for (auto _ : state) fe->frame(1 / 60.f);
}
// CPU time of the whole process: OpenGL drivers rasterise on threads of their own.
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The same scene with one small sprite moving a little every frame: what a frame costs when
// only a small part of the window changes (platform/sdl/frame_canvas.h draws only that).
void BM_OneSpriteMoving(benchmark::State& state) {
  const char* driver = kDrivers[state.range(0)];
  ov::World w;
  fill(w);
  std::string err;
  auto fe = openWindow(w, driver, err);
  if (!fe) {
    state.SkipWithError(err.c_str());
    return;
  }
  state.SetLabel(std::string(driver) + " (" + fe->rendererInfo().name + ")");
  ov::GameObject* moving = w.find("icon7");
  for (int i = 0; i < 10; ++i) fe->frame(1 / 60.f);
  int step = 0;
  for (auto _ : state) {
    moving->setPosition({-0.5f + (step++ % 60) * 0.02f, -2.9f});
    fe->frame(1 / 60.f);
  }
}
BENCHMARK(BM_OneSpriteMoving)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
