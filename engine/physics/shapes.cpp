/*
 * Builds world-space boxes and circles and tests them against points and each other. The factories
 * store absolute extents and the rotation as a cosine and sine, so the tests need no trigonometry.
 * overlaps picks the test for the two kinds, and comparisons include equality so that touching
 * counts.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// The point (px, py) in the box's own frame, relative to its centre.
void toLocal(const Shape2D& box, float px, float py, float& lx, float& ly) {
  // Dotting the offset with the box's two axes undoes its rotation.
  const float dx = px - box.x, dy = py - box.y;
  lx = dx * box.cos + dy * box.sin;
  ly = -dx * box.sin + dy * box.cos;
}

// Half the length of a box's shadow on the unit axis (ax, ay).
float projectedRadius(const Shape2D& box, float ax, float ay) {
  return box.halfWidth * std::fabs(ax * box.cos + ay * box.sin) +
         box.halfHeight * std::fabs(-ax * box.sin + ay * box.cos);
}

// Separating-axis test: two rectangles are apart exactly when their shadows are apart on one of
// their four edge directions. The shadows meet while the distance between centres is at most the
// sum of both projected radii.
bool boxBox(const Shape2D& a, const Shape2D& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float axes[4][2] = {{a.cos, a.sin}, {-a.sin, a.cos}, {b.cos, b.sin}, {-b.sin, b.cos}};
  for (const auto& ax : axes) {
    const float distance = std::fabs(dx * ax[0] + dy * ax[1]);
    // Written so that NaN counts as apart.
    if (!(distance <= projectedRadius(a, ax[0], ax[1]) + projectedRadius(b, ax[0], ax[1])))
      return false;
  }
  return true;
}

bool boxCircle(const Shape2D& box, const Shape2D& circle) {
  float lx = 0, ly = 0;
  toLocal(box, circle.x, circle.y, lx, ly);
  // Clamping gives the box point nearest to the circle's centre, or the centre itself when it lies
  // inside. For half extents of 1, a centre at (3, 0) clamps to (1, 0); the squared distance 4
  // just touches a radius of 2. std::clamp needs the half extents to be non-negative, which
  // Shape2D::box ensures.
  const float cx = std::clamp(lx, -box.halfWidth, box.halfWidth);
  const float cy = std::clamp(ly, -box.halfHeight, box.halfHeight);
  const float ex = lx - cx, ey = ly - cy;
  return ex * ex + ey * ey <= circle.radius * circle.radius;
}

bool circleCircle(const Shape2D& a, const Shape2D& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, r = a.radius + b.radius;
  return dx * dx + dy * dy <= r * r;
}

}  // namespace

Shape2D Shape2D::box(float x, float y, float halfWidth, float halfHeight, float degrees) {
  Shape2D s;
  s.kind = Kind::Box;
  s.x = x;
  s.y = y;
  s.halfWidth = std::fabs(halfWidth);
  s.halfHeight = std::fabs(halfHeight);
  // Unrotated boxes keep the default cosine 1 and sine 0.
  if (degrees != 0) {
    s.cos = std::cos(degrees * kRadiansPerDegree);
    s.sin = std::sin(degrees * kRadiansPerDegree);
  }
  return s;
}

Shape2D Shape2D::circle(float x, float y, float radius) {
  Shape2D s;
  s.kind = Kind::Circle;
  s.x = x;
  s.y = y;
  s.radius = std::fabs(radius);
  return s;
}

Bounds Shape2D::bounds() const {
  float ex = radius, ey = radius;
  if (kind == Kind::Box) {
    // Adds the reach of both box axes along x, then along y: half extents 2 by 1 turned 90 degrees
    // give about 1 by 2.
    ex = std::fabs(cos) * halfWidth + std::fabs(sin) * halfHeight;
    ey = std::fabs(sin) * halfWidth + std::fabs(cos) * halfHeight;
  }
  return {x - ex, y - ey, x + ex, y + ey};
}

bool Shape2D::contains(float px, float py) const {
  if (kind == Kind::Circle) {
    const float dx = px - x, dy = py - y;
    return dx * dx + dy * dy <= radius * radius;
  }
  float lx = 0, ly = 0;
  toLocal(*this, px, py, lx, ly);
  return std::fabs(lx) <= halfWidth && std::fabs(ly) <= halfHeight;
}

bool Shape2D::finite() const {
  // Checks the fields of both kinds; those a shape does not use keep their finite defaults.
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(halfWidth) &&
         std::isfinite(halfHeight) && std::isfinite(radius) && std::isfinite(cos) &&
         std::isfinite(sin);
}

bool overlaps(const Shape2D& a, const Shape2D& b) {
  if (a.kind == Shape2D::Kind::Circle && b.kind == Shape2D::Kind::Circle) return circleCircle(a, b);
  if (a.kind == Shape2D::Kind::Box && b.kind == Shape2D::Kind::Box) return boxBox(a, b);
  // Only mixed pairs get here, and boxCircle needs the box first.
  return a.kind == Shape2D::Kind::Box ? boxCircle(a, b) : boxCircle(b, a);
}

}  // namespace ov
