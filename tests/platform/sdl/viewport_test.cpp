// The letterbox and the world-to-window map, and where a sprite's corners put its picture.
#include "platform/sdl/viewport.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "platform/sdl/scene_drawer.h"

namespace ov {
namespace {

// The view is 6 x 10 world units and the tighter side of the window sets its size. In 1920 x 1080
// the height decides: 1080 x 0.6 = 648 wide, bars of (1920 - 648) / 2 = 636, and 1080 / 10 = 108
// pixels a unit. In 300 x 700 the width decides: 300 / 0.6 = 500 high, with bars of 100.
TEST(ViewportTest, LetterboxKeepsTheCameraAspectInAnyWindow) {
  struct Case {
    const char* what;
    float w, h;
    WindowBox box;
    float pixelsPerUnit;
  };
  const Case cases[] = {
      {"reference size", 600, 1000, {0, 0, 600, 1000}, 100},
      {"default window", 540, 900, {0, 0, 540, 900}, 90},
      {"wider: bars left and right", 800, 1000, {100, 0, 600, 1000}, 100},
      {"square", 500, 500, {100, 0, 300, 500}, 50},
      {"narrower: bars above and below", 300, 700, {0, 100, 300, 500}, 50},
      {"landscape", 1920, 1080, {636, 0, 648, 1080}, 108},
  };
  World world;
  for (const Case& c : cases) {
    const ViewFit f = fitView(world, c.w, c.h);
    EXPECT_NEAR(f.box.x, c.box.x, 1e-3) << c.what;
    EXPECT_NEAR(f.box.y, c.box.y, 1e-3) << c.what;
    EXPECT_NEAR(f.box.w, c.box.w, 1e-3) << c.what;
    EXPECT_NEAR(f.box.h, c.box.h, 1e-3) << c.what;
    EXPECT_NEAR(f.pixelsPerUnit(), c.pixelsPerUnit, 1e-3) << c.what;
    // The world's origin sits at the centre of the box, y up.
    const WindowPoint o = f.toWindow({0, 0});
    EXPECT_NEAR(o.x, c.box.x + c.box.w / 2, 1e-3) << c.what;
    EXPECT_NEAR(o.y, c.box.y + c.box.h / 2, 1e-3) << c.what;
    // Window y grows downwards, so a point higher in the world has the smaller y.
    EXPECT_LT(f.toWindow({0, 1}).y, o.y) << c.what;
  }
}

// Half of the height 1000 is a box 500 wide, which leaves 250 on either side.
TEST(ViewportTest, WithoutACameraTheConfiguredAspectIsUsed) {
  World world;
  world.config().set("engine.cameraAspect", 0.5);
  const ViewFit f = fitView(world, 1000, 1000);
  EXPECT_FLOAT_EQ(f.box.w, 500);
  EXPECT_FLOAT_EQ(f.box.x, 250);
}

// The 300 x 500 box stands for 600 x 1000 screen pixels, so each point loses the bar and doubles:
// (400 - 100) x 2 = 600. Points in the bars map outside the screen, as 50 does to -100.
TEST(ViewportTest, WindowPixelsMapToTheCamerasScreenPixels) {
  World world;
  const ViewFit f = fitView(world, 500, 500);  // the view: 300 x 500 at x = 100
  struct Case {
    WindowPoint at;
    Vec3 screen;
  };
  const Case cases[] = {{{100, 0}, {0, 0}},
                        {{400, 500}, {600, 1000}},
                        {{250, 250}, {300, 500}},
                        {{50, 250}, {-100, 500}}};
  for (const Case& c : cases) {
    const Vec3 s = f.toScreen(c.at);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.at.x << ", " << c.at.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.at.x << ", " << c.at.y;
  }
}

// Placement of a 1 x 0.5 world-unit sprite at the reference size (100 window pixels a unit).
TEST(PlacementTest, CornersGiveSizeCentreAngleAndMirror) {
  World world;
  world.device().setEcho(false);
  registerRender(world);
  const ViewFit fit = fitView(world, 600, 1000);
  auto texture = Texture::create(100, 50);
  GameObject& o = world.create("s");
  auto& r = o.addComponent<SpriteRenderer>();
  struct Case {
    const char* what;
    Vec3 position;
    float rotation;
    Vec3 scale;
    Pivot pivot;
    bool flipX, flipY;
    // The rectangle before it is turned about its own centre, which is why the sprite turned by 90
    // keeps 100 x 50.
    SDL_FRect dst;
    // Degrees clockwise, as SDL turns a picture, so a counter-clockwise turn in the world has a
    // negative angle.
    double angle;
    // Mirrored means top to bottom. A flip in x is therefore that mirror plus half a turn, and
    // flips in both directions cancel the mirror and leave only the half turn.
    bool mirrored;
  };
  // Moved by 1,2 the centre goes from 300,500 to 400,300, and taking off half the size gives
  // 350,275. With the pivot at the lower-left corner the sprite spans x 300 to 400; flipped in x
  // about that pivot it spans 200 to 300.
  const Case cases[] = {
      {"at the origin", {}, 0, {1, 1, 1}, {}, false, false, {250, 475, 100, 50}, 0, false},
      {"moved right and up", {1, 2}, 0, {1, 1, 1}, {}, false, false, {350, 275, 100, 50}, 0, false},
      {"pivot at the lower-left corner",
       {},
       0,
       {1, 1, 1},
       {0, 0},
       false,
       false,
       {300, 450, 100, 50},
       0,
       false},
      {"scaled", {}, 0, {2, 3, 1}, {}, false, false, {200, 425, 200, 150}, 0, false},
      {"turned 90 counter-clockwise",
       {},
       90,
       {1, 1, 1},
       {},
       false,
       false,
       {250, 475, 100, 50},
       -90,
       false},
      {"flipped in y", {}, 0, {1, 1, 1}, {}, false, true, {250, 475, 100, 50}, 0, true},
      {"flipped in x: mirrored and turned over",
       {},
       0,
       {1, 1, 1},
       {},
       true,
       false,
       {250, 475, 100, 50},
       180,
       true},
      {"flipped in x about a corner pivot",
       {},
       0,
       {1, 1, 1},
       {0, 0},
       true,
       false,
       {200, 450, 100, 50},
       180,
       true},
      {"flipped both ways: turned over",
       {},
       0,
       {1, 1, 1},
       {},
       true,
       true,
       {250, 475, 100, 50},
       180,
       false},
  };
  // The same object serves each case, so every setting is written anew and none is left from the
  // case before.
  for (const Case& c : cases) {
    o.setPosition(c.position);
    o.setRotation(c.rotation);
    o.setLocalScale(c.scale);
    r.sprite = Sprite::create(texture, texture->bounds(), c.pivot);
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    Placement p;
    ASSERT_TRUE(placeCorners(r.corners(), fit, p)) << c.what;
    EXPECT_NEAR(p.dst.x, c.dst.x, 1e-3) << c.what;
    EXPECT_NEAR(p.dst.y, c.dst.y, 1e-3) << c.what;
    EXPECT_NEAR(p.dst.w, c.dst.w, 1e-3) << c.what;
    EXPECT_NEAR(p.dst.h, c.dst.h, 1e-3) << c.what;
    // Compares angles modulo a full turn: -180 and 180 differ by 360, whose remainder is 0, and
    // both are the same picture.
    EXPECT_NEAR(std::remainder(p.angle - c.angle, 360.0), 0, 1e-3) << c.what;
    EXPECT_EQ(p.mirrored, c.mirrored) << c.what;
  }
  // With no x scale the left and right corners fall together, so there is no rectangle to place
  // and the call returns false.
  o.setLocalScale({0, 1, 1});
  Placement p;
  EXPECT_FALSE(placeCorners(r.corners(), fit, p)) << "no width, nothing to draw";
}

}  // namespace
}  // namespace ov
