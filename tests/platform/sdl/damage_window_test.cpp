// Every level played in a window through its own scenario (tests/scenarios/playN.scn, which
// starts at the loading screen and Home and plays the level to its success screen), each
// frame drawn the way the window draws it (only where it changed, into the kept picture) and
// compared with the same frame drawn whole from nothing: the two must be equal in every frame,
// pixel for pixel (a stronger check than equal hashes), so no change is ever missed.
//
// The window is small (240 x 450: bars above and below, pictures at another size than their
// own, so copies at the window's scale are drawn too) to keep the run cheap. Under OpenGL
// (offscreen, and x11 under Xvfb) only the damaged rectangles are drawn; under the software
// renderer (dummy) any change redraws the whole frame, and the test checks that a still frame
// is really still. Every 15th frame that changed, the window's back buffer is also read once the
// kept picture has been copied into it (whole, or only what it lacks when the driver tells its
// age, as X11's does) and must equal the kept picture.
// With OVELSPIRE_DAMAGE_SHOTS=DIR the first mismatch writes both frames there as PNGs.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/core/world.h"
#include "platform/headless/scenario.h"
#include "platform/sdl/front_end.h"
#include "sdl_test_support.h"

namespace ov {
namespace {

// Whether two frames have the same colours in every pixel: byte for byte when they can be
// (one memcmp), else pixel by pixel without alpha (the window's own alpha means nothing).
bool samePicture(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return false;
  if (std::memcmp(a.rgba.data(), b.rgba.data(), a.rgba.size()) == 0) return true;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
      return false;
  return true;
}

void savePng(const Image& image, const std::string& file) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

// Pixels that differ, and the first of them.
std::string difference(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return "sizes differ";
  long n = 0;
  int fx = -1, fy = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
          a.rgba[i + 2] != b.rgba[i + 2]) {
        if (n++ == 0) fx = x, fy = y;
      }
    }
  return std::to_string(n) + " pixels differ, the first at (" + std::to_string(fx) + ", " +
         std::to_string(fy) + "): " + test::text(test::pixelAt(a, fx, fy)) + " against " +
         test::text(test::pixelAt(b, fx, fy));
}

struct Level {
  const char* scene;
  const char* script;
};

using Param = std::tuple<const char*, Level>;

class DamageWindowTest : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    const char* driver = std::get<0>(GetParam());
    test::useDrivers(driver);
    AppOptions o;
    o.headless = true;
    o.testRun = true;
    options = o;
    std::string err;
    world = makeWorld(o, err);
    ASSERT_TRUE(world) << err;
    world->device().setEcho(false);
    WindowOptions w;
    w.width = 240;
    w.height = 450;
    w.vsync = false;
    w.sound = false;
    fe = FrontEnd::open(*world, w, err);
    if (!fe) GTEST_SKIP() << driver << " video driver unavailable: " << err;
  }
  void TearDown() override {
    if (whole) SDL_DestroyTexture(whole);
  }

  // The window's back buffer as it is now.
  bool readWindow(Image& out, std::string& err) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(fe->renderer(), &w, &h);
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    if (SDL_RenderReadPixels(fe->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             w * 4) != 0)
      return err = SDL_GetError(), false;
    return true;
  }

  // The last frame drawn whole from nothing, into a target of its own (or the window).
  bool drawWhole(Image& out, bool intoWindow, std::string& err) {
    const FrameList& f = fe->frameList();
    SDL_Renderer* r = fe->renderer();
    if (!intoWindow && (!whole || wholeW != f.width || wholeH != f.height)) {
      if (whole) SDL_DestroyTexture(whole);
      whole = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, f.width,
                                f.height);
      if (!whole) return err = SDL_GetError(), false;
      wholeW = f.width;
      wholeH = f.height;
    }
    if (!intoWindow) SDL_SetRenderTarget(r, whole);
    // Rubbish first, so that a pixel the drawing leaves alone shows.
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    SDL_RenderClear(r);
    drawFrameArea(r, f, {0, 0, f.width, f.height});
    out.width = f.width;
    out.height = f.height;
    out.rgba.assign(static_cast<size_t>(f.width) * f.height * 4, 0);
    const int rc =
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), f.width * 4);
    if (!intoWindow) SDL_SetRenderTarget(r, nullptr);
    if (rc != 0) return err = SDL_GetError(), false;
    return true;
  }

  // Draws the frame the window's way and checks it against a whole redraw.
  void check() {
    ++frames;
    fe->draw();
    if (!failure.empty()) {
      fe->present();
      return;
    }
    Image kept, fresh, window;
    std::string err;
    // A still frame leaves the window's back buffer as the last swap left it: nothing to read.
    const bool shown = fe->canvas().lastDamage().size() > 0 || frames == 1;
    // Where the window's back buffer is the kept picture, the whole redraw goes there too,
    // once the kept picture has been read (pictures land on the same pixels in the same kind
    // of buffer; a render target counts its rows the other way up, which may move a pixel
    // on an edge that falls exactly on a pixel's centre).
    const bool inWindow = fe->canvas().keptInWindow();
    if (!fe->readPixels(kept, err) || !drawWhole(fresh, inWindow, err)) {
      failure = "frame " + std::to_string(frames) + ": " + err;
      return;
    }
    if (!samePicture(kept, fresh)) {
      failure = "frame " + std::to_string(frames) + " of " + world->sceneName() +
                ": the kept picture is not the whole redraw: " + difference(kept, fresh);
      if (const char* dir = std::getenv("OVELSPIRE_DAMAGE_SHOTS")) {
        savePng(kept, std::string(dir) + "/kept.png");
        savePng(fresh, std::string(dir) + "/whole.png");
        for (const SDL_Rect& r : fe->canvas().lastDamage())
          std::printf("damaged: %d %d %d %d\n", r.x, r.y, r.w, r.h);
      }
    } else if (!inWindow && shown && ++changed % 15 == 1) {
      // The window's back buffer, brought up to date by copying what it lacks (all of it, or
      // what changed since the picture it holds when the driver tells its age).
      fe->canvas().compose();
      if (!readWindow(window, err))
        failure = "frame " + std::to_string(frames) + ": " + err;
      else if (!samePicture(window, kept))
        failure = "frame " + std::to_string(frames) + " of " + world->sceneName() +
                  ": the window is not the kept picture: " + difference(window, kept);
      ++windowChecks;
    }
    fe->present();
    previous = fe->frameList();
  }

  FrameList previous;
  AppOptions options;
  std::unique_ptr<World> world;
  std::unique_ptr<FrontEnd> fe;
  SDL_Texture* whole = nullptr;
  int wholeW = 0, wholeH = 0;
  long frames = 0, windowChecks = 0, changed = 0;
  std::string failure;
};

TEST_P(DamageWindowTest, EveryFrameEqualsAWholeRedraw) {
  const Level level = std::get<1>(GetParam());
  ScenarioRunner runner(*world,
                        [this](World& w, std::string& err) { return setupWorld(w, options, err); });
  runner.setQuiet(true);
  runner.setFrameHook([this] { check(); });
  const std::string script =
      std::string(OVELSPIRE_SOURCE_ROOT) + "/tests/scenarios/" + level.script;
  ASSERT_EQ(runner.runFile(script), 0) << runner.failure();
  EXPECT_EQ(failure, "");
  EXPECT_GT(frames, 600) << "a run of the whole level";
  if (!fe->canvas().keptInWindow()) {
    EXPECT_GT(windowChecks, 0);
  }
  const FrameCanvas::Stats& s = fe->canvas().stats();
  EXPECT_EQ(s.frames, frames);
  // Something stands still in every level (the loading screen and Home wait for a while).
  EXPECT_GT(s.stillFrames, 0);
  const double full = static_cast<double>(s.frames) * 240 * 450;
  std::printf(
      "%s: %lld frames, %lld still (%.0f %%), %.1f %% of the pixels of whole redraws drawn, "
      "%.1f %% copied to the window\n",
      level.scene, s.frames, s.stillFrames, 100.0 * s.stillFrames / s.frames,
      100.0 * static_cast<double>(s.drawnPixels) / full,
      100.0 * static_cast<double>(s.copiedPixels) / full);
}

const Level kLevels[] = {
    {"Play0", "play0.scn"}, {"Play1", "play1.scn"}, {"Play1b", "play1b.scn"},
    {"Play2", "play2.scn"}, {"Play3", "play3.scn"}, {"Play4", "play4.scn"},
    {"Play5", "play5.scn"}, {"Play6", "play6.scn"}, {"Play7", "play7.scn"},
    {"Play8", "play8.scn"},
};

std::string nameOf(const ::testing::TestParamInfo<Param>& info) {
  return std::string(std::get<1>(info.param).scene) + "_" + std::get<0>(info.param);
}

// The window test drivers, and X11 (a real window under Xvfb, whose OpenGL tells the back
// buffer's age) with OVELSPIRE_TEST_X11=1.
std::vector<const char*> drivers() {
  std::vector<const char*> d = test::windowDrivers();
  const char* x11 = std::getenv("OVELSPIRE_TEST_X11");
  if (x11 && std::string(x11) == "1") d.push_back("x11");
  return d;
}

INSTANTIATE_TEST_SUITE_P(Levels, DamageWindowTest,
                         ::testing::Combine(::testing::ValuesIn(drivers()),
                                            ::testing::ValuesIn(kLevels)),
                         nameOf);

}  // namespace
}  // namespace ov
