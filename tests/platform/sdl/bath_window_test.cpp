// Play4 in a window, played with the mouse through SDL's event queue: a soap chosen, the puff
// rubbed over the face, the shower held over the bubbles. Mid-shower the frame is read back:
// water runs below the shower head over the face. With OVELSPIRE_BATH_SHOT set, that frame
// is also written there as a PNG (the README's picture is made this way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/core/world.h"
#include "platform/sdl/front_end.h"
#include "sdl_test_support.h"

namespace ov {
namespace {

constexpr float kDt = 1.0f / 60;

class BathWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useDrivers(std::getenv("OVELSPIRE_TEST_OFFSCREEN") ? "offscreen" : "dummy");
    AppOptions o;
    o.headless = true;
    o.testRun = true;
    std::string err;
    world = makeWorld(o, err);
    ASSERT_TRUE(world) << err;
    world->device().setEcho(false);
    WindowOptions w;
    w.width = 540;  // the whole 0.6 view at 90 window pixels a world unit, as in docs/
    w.height = 900;
    w.vsync = false;
    w.sound = false;
    fe = FrontEnd::open(*world, w, err);
    ASSERT_TRUE(fe) << err;
    ASSERT_TRUE(world->loadSceneNow("Play4"));
    run(2);
  }

  static int px(float x) { return static_cast<int>(270 + 90 * x); }
  static int py(float y) { return static_cast<int>(450 - 90 * y); }

  void push(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = px(x);
      e.motion.y = py(y);
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = px(x);
      e.button.y = py(y);
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(fe->frame(kDt));
  }
  void tap(float x, float y) {
    push(SDL_MOUSEBUTTONDOWN, x, y);
    run(1);
    push(SDL_MOUSEBUTTONUP, x, y);
    run(1);
  }
  // The finger goes down at the first point and along the others, `perLeg` frames a leg; it
  // stays down when `lift` is false.
  void drag(const std::vector<Vec3>& path, int perLeg, bool lift = true) {
    push(SDL_MOUSEBUTTONDOWN, path[0].x, path[0].y);
    run(1);
    for (size_t leg = 1; leg < path.size(); ++leg)
      for (int f = 1; f <= perLeg; ++f) {
        const float t = float(f) / float(perLeg);
        const Vec3 a = path[leg - 1], b = path[leg];
        push(SDL_MOUSEMOTION, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        run(1);
      }
    if (!lift) return;
    const Vec3 end = path.back();
    push(SDL_MOUSEBUTTONUP, end.x, end.y);
    run(1);
  }
  // The pink soap chosen and the puff rubbed over every bubble point.
  void soapEverywhere() {
    tap(-2.0f, -4.1f);
    drag({{-1.0f, -2.5f},
          {-0.6f, -0.2f},
          {0.6f, -0.2f},
          {1.2f, 0.4f},
          {-1.2f, 0.4f},
          {-1.5f, 1.0f},
          {1.5f, 1.0f},
          {1.4f, 1.6f},
          {-1.4f, 1.6f},
          {-1.2f, 2.2f},
          {1.2f, 2.2f},
          {0.6f, 2.75f},
          {-0.6f, 2.75f}},
         15);
    ASSERT_EQ(bubbles(), 26u);
    ASSERT_FALSE(world->find("Puff"));  // hidden at the 26th bubble
    run(30);
  }
  // Reads the frame back after drawing it; writes it to the file named by `env`, if set.
  void shot(Image& out, const char* env) {
    fe->pollEvents();
    world->frame(kDt);
    fe->draw();
    std::string err;
    ASSERT_TRUE(fe->readPixels(out, err)) << err;
    if (const char* file = std::getenv(env)) {
      EXPECT_TRUE(fe->saveScreenshot(file, err)) << err;
    }
    fe->present();
  }
  size_t bubbles() const { return world->findAllWithTag("bubbleTag").size(); }

  std::unique_ptr<World> world;
  std::unique_ptr<FrontEnd> fe;
};

TEST_F(BathWindowTest, MidShowerTheWaterRunsOverTheFace) {
  soapEverywhere();
  // the shower, held by its head, halfway along the rows of bubbles over the eyes
  drag({{2.0f, -2.2f}, {2.4f, 1.3f}, {0.3f, 1.3f}}, 60, /*lift=*/false);
  ASSERT_TRUE(world->find("Water"));
  EXPECT_LT(bubbles(), 26u);
  EXPECT_GT(bubbles(), 10u);

  Image frame;
  shot(frame, "OVELSPIRE_BATH_SHOT");
  // Just below the nozzles (0.9 above the finger) the falling water is blue, whatever lies
  // behind it.
  const Vec3 spot = world->find("Shower")->position();
  const test::Rgba water = test::pixelAt(frame, px(spot.x), py(spot.y + 0.7f));
  EXPECT_GT(water.b, water.r + 20) << test::text(water);

  push(SDL_MOUSEBUTTONUP, 0.3f, 1.3f);
  run(1);
  EXPECT_FALSE(world->find("Water"));
}

TEST_F(BathWindowTest, WashedCleanTheLevelEndsOnTheSuccessScreen) {
  soapEverywhere();
  drag({{2.0f, -2.2f},
        {2.4f, 2.5f},
        {-2.4f, 2.5f},
        {-2.4f, 1.3f},
        {2.4f, 1.3f},
        {2.4f, 0.1f},
        {-2.4f, 0.1f}},
       200);  // 1.4 units a second: each bubble stays under the water long enough
  EXPECT_EQ(bubbles(), 0u);
  run(300);
  ASSERT_NE(world->find("SuccessScreen"), nullptr);
  Image frame;
  shot(frame, "OVELSPIRE_BATH_SUCCESS_SHOT");
  // the replay button is drawn where the soaps were
  const test::Rgba replay = test::pixelAt(frame, px(-1.0f), py(-4.2f));
  EXPECT_FALSE(test::near(replay, test::pixelAt(frame, px(-2.9f), py(-4.9f)), 10))
      << test::text(replay);
}

}  // namespace
}  // namespace ov
