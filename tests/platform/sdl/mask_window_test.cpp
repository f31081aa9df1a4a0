// The face-mask levels in the window: halfway through a rub the picture shows the mask where
// the brush has been and the bare face where it has not, drawn through the front end's
// partial uploads. With OVELSPIRE_SHOTS_DIR set, each case also writes its window as a PNG
// there (how docs/play3.png and docs/play5.png are made).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "engine/core/world.h"
#include "platform/headless/scenario.h"
#include "platform/sdl/front_end.h"
#include "sdl_test_support.h"

namespace ov {
namespace {

using test::pixelAt;
using test::Rgba;

// 540 x 900: the camera's whole view, 90 pixels a world unit.
constexpr int kWidth = 540, kHeight = 900;
constexpr float kUnit = 90;

int px(float x) {
  return static_cast<int>(kWidth / 2 + x * kUnit);
}
int py(float y) {
  return static_cast<int>(kHeight / 2 - y * kUnit);
}

// Scenario lines moving the held pointer from `a` to `b` a frame at a time.
std::string movesTo(Vec3 a, Vec3 b, float stepUnits = 0.04f) {
  const float d = std::sqrt(a.sqrDistance2D(b));
  const int n = std::max(1, static_cast<int>(d / stepUnits));
  std::string s;
  for (int i = 1; i <= n; ++i) {
    const Vec3 p = lerp(a, b, static_cast<float>(i) / n);
    char line[64];
    std::snprintf(line, sizeof line, "move %.3f,%.3f\n", p.x, p.y);
    s += line;
  }
  return s;
}

bool greenish(Rgba c) {
  return c.g > c.r + 20 && c.g > c.b;
}
bool creamy(Rgba c) {
  return c.r > 235 && c.g > 220 && c.b > 220;
}
bool skin(Rgba c) {
  return c.r > c.g + 15 && c.g > c.b;
}

class MaskWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOptions o;
    o.headless = true;
    o.testRun = true;
    std::string err;
    world = makeWorld(o, err);
    ASSERT_TRUE(world) << err;
    world->device().setEcho(false);
    const char* drivers = std::getenv("OVELSPIRE_TEST_OFFSCREEN") ? "offscreen" : "dummy";
    test::useDrivers(drivers);
    WindowOptions w;
    w.width = kWidth;
    w.height = kHeight;
    w.vsync = false;
    w.sound = false;
    fe = FrontEnd::open(*world, w, err);
    if (!fe) GTEST_SKIP() << "no video driver: " << err;
    runner = std::make_unique<ScenarioRunner>(*world);
  }
  void TearDown() override {
    fe.reset();
    if (world) world->shutdown();
  }
  void run(const std::string& script) {
    ASSERT_EQ(runner->runText(script, "mask window"), 0) << runner->failure();
  }
  // Draws the window (uploading what changed since the last draw) and reads it back.
  Image draw() {
    fe->draw();
    Image shot;
    std::string err;
    EXPECT_TRUE(fe->readPixels(shot, err)) << err;
    return shot;
  }
  void save(const std::string& name) {
    const char* dir = std::getenv("OVELSPIRE_SHOTS_DIR");
    if (!dir) return;
    std::string err;
    EXPECT_TRUE(fe->saveScreenshot(std::string(dir) + "/" + name, err)) << err;
  }

  std::unique_ptr<World> world;
  std::unique_ptr<FrontEnd> fe;
  std::unique_ptr<ScenarioRunner> runner;
};

// The brush's bristles sit 0.55 above the finger; the first sweep is drawn at once, the
// second row half done and drawn again: the mask is on the upper face and part of the middle,
// the lower face still bare.
TEST_F(MaskWindowTest, TheClayMaskFollowsTheBrushHalfwayThroughTheRub) {
  run("load Play3\nwait 3.6\nexpect collider Brush enabled\ndown Brush\n" +
      movesTo({-1.7f, -3.2f}, {-1.05f, 0.83f}) + movesTo({-1.05f, 0.83f}, {1.05f, 0.83f}));
  Image first = draw();
  EXPECT_TRUE(greenish(pixelAt(first, px(0.9f), py(1.35f))));
  EXPECT_TRUE(skin(pixelAt(first, px(0.9f), py(0.3f))));
  run(movesTo({1.05f, 0.83f}, {1.05f, 0.21f}) + movesTo({1.05f, 0.21f}, {0.0f, 0.21f}));
  Image mid = draw();
  save("play3.png");
  const Rgba painted = pixelAt(mid, px(0.9f), py(0.7f)), bare = pixelAt(mid, px(0.9f), py(0.25f));
  const Rgba chin = pixelAt(mid, px(0.3f), py(0.05f));
  EXPECT_TRUE(greenish(painted)) << test::text(painted);
  EXPECT_TRUE(skin(bare)) << test::text(bare);
  EXPECT_TRUE(skin(chin)) << test::text(chin);
  EXPECT_TRUE(greenish(pixelAt(mid, px(0.9f), py(1.35f))));  // still there after the upload
  run("up\n");
}

// Play5 from its start to the cream half wiped: the jar paints the cream on, both eyes get
// their slices (drawn), and the sponge has made its first sweep when it is drawn again.
TEST_F(MaskWindowTest, TheCreamIsOnUnderTheSlicesAndHalfGoneUnderTheSponge) {
  run("load Play5\nwait 3.6\n"
      "drag Jar -1.05,0.88 1.05,0.88 1.05,0.26 -1.05,0.26 -1.05,-0.36 1.05,-0.36 over 4\n"
      "wait 1\ndrag Bowl -0.54,1.24 over 1\ndrag Bowl 0.54,1.24 over 1\nwait 0.3\n");
  Image creamed = draw();
  save("play5.png");
  EXPECT_TRUE(creamy(pixelAt(creamed, px(-0.9f), py(0.5f))));
  const Rgba slice = pixelAt(creamed, px(-0.54f), py(1.04f));  // its green rind
  EXPECT_TRUE(greenish(slice)) << test::text(slice);
  run("wait 6.2\nexpect collider Sponge enabled\ndown Sponge\n" +
      movesTo({1.6f, -3.2f}, {1.0f, 1.08f}) + movesTo({1.0f, 1.08f}, {-1.0f, 1.08f}));
  Image mid = draw();
  const Rgba wiped = pixelAt(mid, px(-0.9f), py(0.9f)),
             creamLeft = pixelAt(mid, px(-0.6f), py(0.15f));
  EXPECT_TRUE(skin(wiped)) << test::text(wiped);
  EXPECT_TRUE(creamy(creamLeft)) << test::text(creamLeft);
  save("play5_wipe.png");
  run("up\n");
}

}  // namespace
}  // namespace ov
