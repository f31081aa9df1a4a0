#include <algorithm>

#include "engine/physics/collider.h"
#include "game/dressup/close_capture.h"
#include "game/dressup/save_img.h"
#include "game/dressup/zoom_char.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// A character holder at (0.5, -3) scaled 0.8, and a shutter that its zoom wakes.
constexpr const char* kZoom = R"({"objects": [
  {"name": "Shutter", "components": [
    {"type": "BoxCollider2D", "size": [1.4, 1.4], "isTrigger": true, "enabled": false},
    {"type": "ActiveToPlay"}]},
  {"name": "Doll", "position": [0.5, -3], "scale": [0.8, 0.8], "components": [
    {"type": "ZoomChar", "NextItem": "Shutter"}]}]})";

class ZoomTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    build(kZoom);
    step();
  }
  ZoomChar& zoom() { return *named("Doll").getComponent<ZoomChar>(); }
  bool awake() { return named("Shutter").getComponent<Collider>()->enabled(); }
  void sleep() { named("Shutter").getComponent<Collider>()->setEnabled(false); }
  Vec3 at() { return named("Doll").position(); }
  Vec3 scale() { return named("Doll").localScale(); }
};

TEST_F(ZoomTest, ScaleAndPlaceMoveTogetherAndTheShutterWakesOneSecondLater) {
  zoom().ZoomIn();
  stepSeconds(0.5f);
  // ease-out quad at half time: three quarters of the way, for both at once
  EXPECT_NEAR(scale().x, 0.8f + 0.2f * 0.75f, 1e-4);
  EXPECT_NEAR(at().x, 0.5f + (-0.08f - 0.5f) * 0.75f, 1e-4);
  EXPECT_NEAR(at().y, -3 + 0.5f * 0.75f, 1e-4);
  stepSeconds(0.5f - kDt);
  EXPECT_FALSE(awake());
  step();
  EXPECT_TRUE(awake());
  EXPECT_EQ(scale(), (Vec3{1, 1, 1}));
  EXPECT_NEAR(at().x, -0.08f, 1e-5);
  EXPECT_NEAR(at().y, -2.5f, 1e-5);
}

// The zoom's tweens and the call of "next" count on one clock: at any frame rate the shutter
// wakes in the very frame in which the zoom arrives, never a frame before or after.
TEST_F(ZoomTest, TheShutterWakesInTheFrameTheZoomArrivesAtAnyFrameRate) {
  for (float dt : {1 / 60.f, 0.07f, 1 / 7.f}) {  // 1/7 s counts as the longest frame, 0.1 s
    SCOPED_TRACE(dt);
    SetUp();
    frames(1, dt);
    zoom().ZoomIn();
    int n = 0;
    while (!awake() && n < 100) {
      EXPECT_LT(scale().x, 1) << "frame " << n;
      frames(1, dt);
      ++n;
    }
    EXPECT_EQ(scale(), (Vec3{1, 1, 1}));
    const float counted = std::min(dt, Time::kMaxFrame);
    EXPECT_NEAR(n * counted, 1.0f, counted);
  }
}

TEST_F(ZoomTest, ZoomOutThenZoomInWithinASecondStillWakesOneSecondAfterEachZoomIn) {
  zoom().ZoomIn();
  stepSeconds(0.5f);
  zoom().ZoomOut();
  stepSeconds(0.25f);
  zoom().ZoomIn();  // at 0.75 s
  stepSeconds(0.25f - kDt);
  EXPECT_FALSE(awake());
  step();
  EXPECT_TRUE(awake());  // 1 s after the first ZoomIn
  sleep();
  stepSeconds(0.75f - kDt);
  EXPECT_FALSE(awake());
  step();
  EXPECT_TRUE(awake());                 // 1 s after the second
  EXPECT_EQ(scale(), (Vec3{1, 1, 1}));  // the last zoom decided
  EXPECT_NEAR(at().y, -2.5f, 1e-5);
}

TEST_F(ZoomTest, ZoomOutAfterZoomInReturnsToTheStartAndWakesNothing) {
  zoom().ZoomIn();
  stepSeconds(1.5f);
  sleep();
  zoom().ZoomOut();
  stepSeconds(1.5f);
  EXPECT_FALSE(awake());
  EXPECT_NEAR(at().x, 0.5f, 1e-5);
  EXPECT_NEAR(at().y, -3, 1e-5);
  EXPECT_EQ(scale(), (Vec3{0.8f, 0.8f, 1}));
}

TEST_F(ZoomTest, ZoomOutWithoutZoomInStaysInPlaceAndScalesTo08) {
  named("Doll").setLocalScale({0.6f, 0.6f, 1});
  zoom().ZoomOut();
  stepSeconds(1);
  EXPECT_EQ(at(), (Vec3{0.5f, -3, 0}));
  EXPECT_EQ(scale(), (Vec3{0.8f, 0.8f, 1}));
  EXPECT_FALSE(awake());
}

// ---- the photo: the frame hidden, the capture view closed ----

constexpr const char* kCapture = R"({"objects": [
  {"name": "Frame"},
  {"name": "Buttons", "active": false},
  {"name": "PhotoBar"},
  {"name": "Capture", "components": [
    {"type": "SaveImg", "Khunghih": "Frame"},
    {"type": "CloseCapture", "gr": "Capture", "gr_button": "Buttons", "Panel": "PhotoBar"}]},
  {"name": "Bare", "components": [
    {"type": "SaveImg"}, {"type": "CloseCapture", "gr": null, "gr_button": null}]}]})";

class CaptureTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    addClickSound();
    build(kCapture);
    step();
  }
};

TEST_F(CaptureTest, SaveHidesTheFrameAndASecondSaveChangesNothing) {
  auto* save = named("Capture").getComponent<SaveImg>();
  save->Save();
  EXPECT_FALSE(named("Frame").activeSelf());
  save->Save();
  EXPECT_FALSE(named("Frame").activeSelf());
  named("Bare").getComponent<SaveImg>()->Save();  // no frame set: nothing happens
}

TEST_F(CaptureTest, CloseCapHidesViewAndPanelShowsButtonsWithAClickButNotWhilePaused) {
  auto* close = named("Capture").getComponent<CloseCapture>();
  w().time().timeScale = 0;
  close->CloseCap();
  step();
  EXPECT_TRUE(named("Capture").activeSelf());
  EXPECT_TRUE(named("PhotoBar").activeSelf());
  EXPECT_FALSE(named("Buttons").activeSelf());
  EXPECT_FALSE(clicked());

  w().time().timeScale = 1;
  close->CloseCap();
  EXPECT_FALSE(named("Capture").activeSelf());
  EXPECT_FALSE(named("PhotoBar").activeSelf());
  EXPECT_TRUE(named("Buttons").activeSelf());
  EXPECT_TRUE(clicked());
  named("Bare").getComponent<CloseCapture>()->CloseCap();  // nothing set: only the click
}

}  // namespace
}  // namespace ov::test
