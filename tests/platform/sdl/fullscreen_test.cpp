// F11 twice: full screen and back gives the windowed letterbox again, for drawing and for
// the pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/register.h"
#include "platform/sdl/front_end.h"
#include "sdl_test_support.h"

namespace ov {
namespace {

// Joins the four numbers into one string, so a single EXPECT_EQ covers the whole box and a failure
// prints both boxes in full.
std::string text(const WindowBox& b) {
  return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
         std::to_string(b.h);
}

class Fullscreen : public ::testing::TestWithParam<const char*> {};

TEST_P(Fullscreen, TogglingTwiceRestoresTheWindowedLetterbox) {
  World world;
  world.device().setEcho(false);
  registerRender(world);
  // Must come before FrontEnd::open: the driver hints are read when SDL starts, so a later call
  // would not change the driver in use.
  test::useDrivers(GetParam());
  WindowOptions o;
  o.vsync = false;
  o.sound = false;
  std::string err;
  auto fe = FrontEnd::open(world, o, err);
  if (!fe) GTEST_SKIP() << GetParam() << " video driver unavailable: " << err;
  // An ASSERT inside a lambda leaves only the lambda. A frame that fails marks the test as failed,
  // but the lines after frames() still run.
  auto frames = [&] {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(fe->frame(1 / 60.f));
  };
  frames();
  const WindowBox drawn = fe->drawFit().box, pointed = fe->pointerFit().box;
  int w0 = 0, h0 = 0;
  SDL_GetWindowSize(fe->window(), &w0, &h0);

  fe->toggleFullscreen();
  frames();
  // Only reported in the failure message below; the test makes no demand on the box while in full
  // screen.
  const WindowBox full = fe->drawFit().box;
  fe->toggleFullscreen();
  frames();

  int w1 = 0, h1 = 0;
  SDL_GetWindowSize(fe->window(), &w1, &h1);
  EXPECT_EQ(w1, w0);
  EXPECT_EQ(h1, h0);
  EXPECT_EQ(text(fe->drawFit().box), text(drawn)) << "full screen was " << text(full);
  EXPECT_EQ(text(fe->pointerFit().box), text(pointed));
  // The renderer's own viewport must cover the whole output again. It is measured against the
  // output size, not the window size, because the two can differ on high-density displays.
  SDL_Rect viewport;
  SDL_RenderGetViewport(fe->renderer(), &viewport);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(fe->renderer(), &ow, &oh);
  EXPECT_EQ(viewport.w, ow);
  EXPECT_EQ(viewport.h, oh);
  EXPECT_EQ(viewport.x, 0);
  EXPECT_EQ(viewport.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, Fullscreen, ::testing::ValuesIn(test::windowDrivers()),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace ov
