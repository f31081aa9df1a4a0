#include "platform/web/web_main.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/world.h"
#include "platform/sdl/front_end.h"
#include "platform/web/canvas_budget.h"
#include "platform/web/web_device.h"

namespace ov {

namespace {

// The screen's own density (the page's devicePixelRatio). The JavaScript in EM_ASM blocks
// avoids "===": clang-format splits it.
double screenDensity() {
  return EM_ASM_DOUBLE({ return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1; });
}

// Everything one run keeps between the browser's calls; freed when the game quits.
struct WebRun {
  std::unique_ptr<World> world;
  std::unique_ptr<FrontEnd> frontEnd;
  std::unique_ptr<SettingsSync> sync;
  double density = screenDensity();  // the screen's, as last seen
  CanvasBudget budget{density};
  double lastMs = 0;      // emscripten_get_now() at the previous frame
  unsigned frames = 0;    // frames run (drawn)
  std::string scene;      // the scene last shown on the page's body (data-scene)
  int paused = -1;        // data-paused as last shown
  double shownRatio = 0;  // data-pixel-ratio as last shown
};

// A frame longer than this counts as this long.
constexpr double kMaxFrameSeconds = 0.1;

// What the page has for the game this frame (step 1 of the frame).
struct PageNews {
  bool hidden = false;
  bool back = false;
  bool settings = false;
};

PageNews askPage(unsigned frames) {
  const int bits = EM_ASM_INT(
      {
        var p = Module.ovelspirePage;
        if (p) p.frames = $0;
        var bits = document.hidden ? 1 : 0;
        if (p && p.back > 0) {
          p.back--;
          bits |= 2;
        }
        if (Module.ovelspireIncoming) bits |= 4;
        return bits;
      },
      frames);
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// Step 3: SDL sizes the canvas at its CSS size times the density it is told
// (library_pixels.js); a resize event makes it look again.
void tellDensity(double ratio, bool resize) {
  EM_ASM(
      {
        Module.ovelspirePixelRatio = $0;
        if ($1) window.dispatchEvent(new Event('resize'));
      },
      ratio, resize ? 1 : 0);
}

void followBudget(WebRun& run, double ms) {
  bool changed = run.budget.frame(ms);
  const double density = screenDensity();
  if (density != run.density) {
    run.density = density;
    run.budget.setDevicePixelRatio(density);
    changed = true;
  }
  if (changed) tellDensity(run.budget.ratio(), true);
}

// Step 6.
void showOnPage(WebRun& run) {
  const World& world = *run.world;
  if (world.sceneName() != run.scene) {
    run.scene = world.sceneName();
    EM_ASM({ document.body.dataset.scene = UTF8ToString($0); }, run.scene.c_str());
  }
  const int paused = world.time().timeScale == 0 ? 1 : 0;
  if (paused != run.paused) {
    run.paused = paused;
    EM_ASM({ document.body.dataset.paused = $0 ? '1' : '0'; }, paused);
  }
  if (run.budget.ratio() != run.shownRatio) {
    run.shownRatio = run.budget.ratio();
    EM_ASM({ document.body.dataset.pixelRatio = $0.toFixed(2); }, run.shownRatio);
  }
}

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
  const double ms = now - run->lastMs;
  run->lastMs = now;
  const PageNews news = askPage(run->frames);
  if (news.hidden) return;
  followBudget(*run, ms);
  const double dt = std::clamp(ms / 1000.0, 0.0, kMaxFrameSeconds);
  if (!run->frontEnd->pollEvents()) return stop(run);
  if (news.back) run->world->input().backDown = true;
  if (news.settings)
    run->sync->adopt(emscripten_run_script_string("Module.ovelspireTakeIncoming()"));
  run->world->frame(static_cast<float>(dt));
  if (run->world->device().quitRequested()) return stop(run);
  run->frontEnd->mix();
  run->frontEnd->draw();
  run->frontEnd->present();
  run->sync->after();
  ++run->frames;
  showOnPage(*run);
}

}  // namespace

int runWeb(std::unique_ptr<World> world, const AppOptions& options) {
  auto* run = new WebRun;
  tellDensity(run->budget.ratio(), false);  // before the window: SDL sizes the canvas by it
  WindowOptions w;
  w.width = world->config().get<int>("window.width", 540);
  w.height = world->config().get<int>("window.height", 900);
  std::string err;
  auto fe = FrontEnd::open(*world, w, err);
  if (!fe) {
    std::fprintf(stderr, "ovelspire: %s\n", err.c_str());
    world->shutdown();
    delete run;
    return 1;
  }
  installWebDevice(*world);
  if (!openFirstScene(*world, options.scene)) {
    world->shutdown();
    delete run;
    return 1;
  }
  run->sync = std::make_unique<SettingsSync>(*world);
  run->world = std::move(world);
  run->frontEnd = std::move(fe);
  run->lastMs = emscripten_get_now() - 1000.0 / 60;
  // 0: the browser's animation frames; false: main returns and the page keeps running.
  emscripten_set_main_loop_arg(&frame, run, 0, false);
  return 0;
}

}  // namespace ov
