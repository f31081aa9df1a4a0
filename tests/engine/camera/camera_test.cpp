#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "engine/camera/register.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {
namespace {

void expectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

class Cameras : public ::testing::Test {
 protected:
  void SetUp() override {
    w.device().setEcho(false);
    registerCamera(w);
  }
  Camera& camera(const std::string& name, Vec3 at = {0, 0, -10}) {
    GameObject& o = w.create(name);
    o.setLocalPosition(at);
    return o.addComponent<Camera>();
  }
  World w;
};

// The reference camera: 6 x 10 world units on a 600 x 1000 view, 100 pixels a unit.
TEST_F(Cameras, ScreenPixelsMapToWorldUnitsAroundTheCamera) {
  Camera& cam = camera("Main Camera", {1, 2, -10});
  struct Case {
    Vec3 screen, world;
  } cases[] = {
      {{300, 500, 10}, {1, 2, 0}},     // centre; screen z is the distance in front
      {{0, 0, 0}, {-2, 7, -10}},       // top-left
      {{600, 1000, 0}, {4, -3, -10}},  // bottom-right
      {{400, 300, 10}, {2, 4, 0}},     // 100 px right, 200 px up
  };
  for (const Case& c : cases) {
    expectNear(cam.screenToWorld(c.screen), c.world, "to world");
    expectNear(cam.worldToScreen(c.world), c.screen, "to screen");
  }
}

// Round trips through the view and through a letterboxed window, for two view sizes and
// windows wider, taller and of the camera's own shape.
TEST_F(Cameras, RoundTripsThroughViewAndLetterboxedWindow) {
  Camera& cam = camera("Main Camera", {0.5f, -1, -10});
  const Vec3 worldPoints[] = {{0, 0, 0}, {-3, 4.5f, 0}, {2.9f, -6, 1}, {1.25f, 0.75f, -2}};
  const float views[][2] = {{600, 1000}, {1080, 1800}};
  const float windows[][2] = {{1200, 1000}, {600, 1200}, {540, 900}};
  for (auto& v : views) {
    cam.setViewSize(v[0], v[1]);
    for (const Vec3& p : worldPoints) {
      expectNear(cam.screenToWorld(cam.worldToScreen(p)), p, "view");
      for (auto& win : windows) {
        const Vec3 px = cam.worldToWindow(p, win[0], win[1]);
        expectNear(cam.windowToWorld(px, win[0], win[1]), p,
                   "window " + std::to_string(win[0]) + " x " + std::to_string(win[1]));
      }
    }
  }
}

TEST_F(Cameras, LetterboxCentresTheCameraShapeInTheWindow) {
  Camera& cam = camera("Main Camera");
  struct Case {
    float w, h;
    ViewportRect rect;
  } cases[] = {
      {1200, 1000, {300, 0, 600, 1000}},  // wide: bars left and right
      {600, 1200, {0, 100, 600, 1000}},   // tall: bars top and bottom
      {540, 900, {0, 0, 540, 900}},       // the camera's own shape: no bars
      {0, 900, {}},                       // no window: nothing
  };
  for (const Case& c : cases) {
    const ViewportRect r = cam.letterbox(c.w, c.h);
    EXPECT_NEAR(r.x, c.rect.x, 1e-3f) << c.w << " x " << c.h;
    EXPECT_NEAR(r.y, c.rect.y, 1e-3f) << c.w << " x " << c.h;
    EXPECT_NEAR(r.width, c.rect.width, 1e-3f) << c.w << " x " << c.h;
    EXPECT_NEAR(r.height, c.rect.height, 1e-3f) << c.w << " x " << c.h;
  }
  // In a 1200 x 1000 window the view's top-left corner is at window pixel (300, 0), and a
  // point in the left bar lies left of the visible area.
  const Projection p = cam.projection();
  expectNear(p.windowToScreen({300, 0, 0}, 1200, 1000), {0, 0, 0}, "corner");
  expectNear(cam.windowToWorld({600, 500, 10}, 1200, 1000), {0, 0, 0}, "centre");
  EXPECT_LT(cam.windowToWorld({100, 500, 0}, 1200, 1000).x, -3);
}

TEST_F(Cameras, MainPrefersTheNamedObjectAndIsFoundAfresh) {
  EXPECT_EQ(Camera::main(w), nullptr);
  expectNear(Camera::mainProjection(w).screenToWorld({0, 0, 0}), {-3, 5, 0}, "no camera");

  Camera& other = camera("Other", {7, 0, 0});
  EXPECT_EQ(Camera::main(w), &other);  // the first camera found
  Camera& named = camera("Main Camera", {-7, 0, 0});
  EXPECT_EQ(Camera::main(w), &named);
  named.setEnabled(false);
  EXPECT_EQ(Camera::main(w), &other);
  named.setEnabled(true);
  named.gameObject().setName("Renamed");
  EXPECT_EQ(Camera::main(w), &other);  // nothing cached
  other.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(w), &named);
  w.destroy(named.gameObject());
  EXPECT_EQ(Camera::main(w), nullptr);
}

TEST_F(Cameras, SceneFieldsLoadAndBadValuesFallBackWithALogLine) {
  Json doc;
  std::string err;
  ASSERT_TRUE(parseJsonText(R"({"objects": [
      {"name": "Main Camera", "components": [
        {"type": "Camera", "orthographicSize": 2.5, "aspect": 1}]},
      {"name": "Broken", "components": [{"type": "Camera", "orthographicSize": -1, "aspect": 0}]}]})",
                            doc, err));
  SceneBuild b = buildScene(w, doc, "t.json");
  ASSERT_TRUE(b.ok()) << b.errors[0];
  for (auto& r : b.roots) w.adopt(r);
  const Projection good = b.roots[0]->getComponent<Camera>()->projection();
  EXPECT_FLOAT_EQ(good.halfHeight, 2.5f);
  EXPECT_FLOAT_EQ(good.halfWidth(), 2.5f);
  const Projection broken = b.roots[1]->getComponent<Camera>()->projection();
  EXPECT_FLOAT_EQ(broken.halfHeight, 5);
  EXPECT_FLOAT_EQ(broken.aspect, 0.6f);
  EXPECT_TRUE(w.device().logged(
      "Camera 'Broken': orthographicSize -1.000000 is not a positive number; using 5"));
  EXPECT_EQ(w.device().logLines().size(), 2u);

  b.roots[0]->getComponent<Camera>()->setViewSize(0, 100);
  EXPECT_FLOAT_EQ(b.roots[0]->getComponent<Camera>()->viewWidth(), 600);
  EXPECT_EQ(w.device().logLines().size(), 3u);
}

}  // namespace
}  // namespace ov
