#include "platform/web/web_main.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/world.h"
#include "platform/sdl/front_end.h"
#include "platform/web/web_device.h"

namespace ov {

namespace {

// Everything one run keeps between the browser's calls; freed when the game quits.
struct WebRun {
  std::unique_ptr<World> world;
  std::unique_ptr<FrontEnd> frontEnd;
  std::unique_ptr<SettingsSync> sync;
  double lastMs = 0;  // emscripten_get_now() at the previous frame
  std::string scene;  // the scene last shown on the page's body (data-scene)
};

// A frame longer than this (a tab in the background) counts as this long.
constexpr double kMaxFrameSeconds = 0.1;

void stop(WebRun* run) {
  emscripten_cancel_main_loop();
  run->world->shutdown();
  run->sync->flushNow();
  run->frontEnd.reset();
  delete run;
  EM_ASM({
    if (Module.ovelspireQuit) Module.ovelspireQuit();
  });
}

void frame(void* arg) {
  auto* run = static_cast<WebRun*>(arg);
  const double now = emscripten_get_now();
  const double dt = std::clamp((now - run->lastMs) / 1000.0, 0.0, kMaxFrameSeconds);
  run->lastMs = now;
  if (!run->frontEnd->pollEvents()) return stop(run);
  run->world->frame(static_cast<float>(dt));
  if (run->world->device().quitRequested()) return stop(run);
  run->frontEnd->mix();
  run->frontEnd->draw();
  run->frontEnd->present();
  run->sync->after();
  // The page (and its tests) can see which scene is up: <body data-scene="Home">.
  if (run->world->sceneName() != run->scene) {
    run->scene = run->world->sceneName();
    EM_ASM({ document.body.dataset.scene = UTF8ToString($0); }, run->scene.c_str());
  }
}

}  // namespace

int runWeb(std::unique_ptr<World> world, const AppOptions& options) {
  WindowOptions w;
  w.width = world->config().get<int>("window.width", 540);
  w.height = world->config().get<int>("window.height", 900);
  std::string err;
  auto fe = FrontEnd::open(*world, w, err);
  if (!fe) {
    std::fprintf(stderr, "ovelspire: %s\n", err.c_str());
    world->shutdown();
    return 1;
  }
  installWebDevice(*world);
  if (!openFirstScene(*world, options.scene)) {
    world->shutdown();
    return 1;
  }
  auto* run = new WebRun;
  run->sync = std::make_unique<SettingsSync>(*world);
  run->world = std::move(world);
  run->frontEnd = std::move(fe);
  run->lastMs = emscripten_get_now() - 1000.0 / 60;
  // 0: the browser's animation frames; false: main returns and the page keeps running.
  emscripten_set_main_loop_arg(&frame, run, 0, false);
  return 0;
}

}  // namespace ov
