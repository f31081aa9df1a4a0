#include "engine/physics/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/register.h"

namespace ov {
namespace {

TEST(Shapes, OverlapTestsAgreeWithGeometry) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Shape2D a, b;
    bool overlap;
  } cases[] = {
      {"boxes apart", Shape2D::box(0, 0, 1, 1), Shape2D::box(2.1f, 0, 1, 1), false},
      {"boxes sharing an edge", Shape2D::box(0, 0, 1, 1), Shape2D::box(2, 0, 1, 1), true},
      {"boxes crossing", Shape2D::box(0, 0, 2, 0.1f), Shape2D::box(0, 0, 0.1f, 2), true},
      // A diamond (a square turned 45 degrees) misses a box that its bounds reach.
      {"diamond beside box corner", Shape2D::box(0, 0, 1, 1, 45), Shape2D::box(1.9f, 1.9f, 1, 1),
       false},
      {"diamond tip in box", Shape2D::box(0, 0, 1, 1, 45), Shape2D::box(1.9f, 0, 0.5f, 0.5f), true},
      {"circles apart", Shape2D::circle(0, 0, 1), Shape2D::circle(0, 2.01f, 1), false},
      {"circles touching", Shape2D::circle(0, 0, 1), Shape2D::circle(0, 2, 1), true},
      // The circle is within the box's bounds' reach diagonally but not of its corner.
      {"circle off box corner", Shape2D::box(0, 0, 1, 1), Shape2D::circle(1.8f, 1.8f, 1), false},
      {"circle on box corner", Shape2D::box(0, 0, 1, 1), Shape2D::circle(1.6f, 1.6f, 1), true},
      {"circle inside box", Shape2D::box(0, 0, 5, 5), Shape2D::circle(1, 1, 0.1f), true},
      {"circle by turned box", Shape2D::circle(1.6f, 0, 0.2f), Shape2D::box(0, 0, 1, 1, 45), true},
      {"broken box", Shape2D::box(nan, 0, 1, 1), Shape2D::box(0, 0, 1, 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(overlaps(c.b, c.a), c.overlap) << c.what << " (swapped)";
    if (c.overlap) {
      EXPECT_TRUE(c.a.bounds().overlaps(c.b.bounds())) << c.what;
    }
  }
}

TEST(Shapes, ContainsIncludesEdgesAndFollowsRotation) {
  const Shape2D turned = Shape2D::box(0, 0, 2, 0.5f, 90);  // 1 wide, 4 high
  const Shape2D plain = Shape2D::box(0, 0, 1, 1);
  const Shape2D circle = Shape2D::circle(1, 1, 1);
  struct Case {
    const Shape2D* shape;
    float x, y;
    bool inside;
  } cases[] = {
      {&turned, 0, 1.9f, true}, {&turned, 1.5f, 0, false},    {&plain, 1, -1, true},
      {&circle, 2, 1, true},    {&circle, 1.8f, 1.8f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.shape->contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
  const Bounds b = turned.bounds();
  EXPECT_NEAR(b.maxX, 0.5f, 1e-5f);
  EXPECT_NEAR(b.maxY, 2, 1e-5f);
}

// Colliders in object space: the offset and size follow position, world scale and rotation.
TEST(ColliderShapes, FollowTheWorldTransform) {
  World w;
  w.device().setEcho(false);
  registerPhysics(w);
  GameObject& parent = w.create("parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 1});
  GameObject& o = w.create("o", &parent);
  o.setLocalRotation(90);
  o.setLocalScale({1, -0.5f, 1});  // world scale (2, -1)
  auto& box = o.addComponent<BoxCollider2D>();
  box.size = {2, 1, 0};    // 4 x 1 along its own axes; turned upright: 1 wide, 4 high
  box.offset = {1, 0, 0};  // turned to point up and scaled: the centre is at (10, 2)
  auto& circle = o.addComponent<CircleCollider2D>();
  circle.radius = 0.5f;  // scaled by the larger of |2| and |-1|: radius 1 around (10, 0)
  struct Case {
    const Collider* c;
    Vec3 p;
    bool inside;
  } cases[] = {
      {&box, {10, 2, 0}, true},      {&box, {10, 3.9f, 0}, true},
      {&box, {10, 0.1f, 0}, true},   {&box, {10.6f, 2, 0}, false},
      {&box, {10, 4.1f, 0}, false},  {&circle, {10.9f, 0, 0}, true},
      {&circle, {9.1f, 0, 0}, true}, {&circle, {11.1f, 0, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.c->contains(c.p), c.inside)
        << c.c->classInfo().name << " " << c.p.x << ", " << c.p.y;
}

TEST(ColliderShapes, DisabledOrInactiveContainsNothing) {
  World w;
  registerPhysics(w);
  GameObject& parent = w.create("parent");
  GameObject& o = w.create("o", &parent);
  auto& box = o.addComponent<BoxCollider2D>();
  EXPECT_TRUE(box.contains({0, 0, 0}));
  box.setEnabled(false);
  EXPECT_FALSE(box.contains({0, 0, 0}));
  box.setEnabled(true);
  parent.setActive(false);
  EXPECT_FALSE(box.contains({0, 0, 0}));
  parent.setActive(true);
  w.destroy(box);
  EXPECT_FALSE(box.contains({0, 0, 0}));  // storage lives until the end of the frame
}

}  // namespace
}  // namespace ov
