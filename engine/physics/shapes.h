// World-space 2D shapes of colliders and the exact tests between them.
//
// A shape is a box (centre, half extents along its own axes, a rotation) or a circle (centre,
// radius), in world units; z plays no part. Touching counts: a point on the edge is inside,
// and two shapes that share only an edge point overlap. Every test is a handful of
// multiplications; shapes with non-finite values contain nothing and overlap nothing.
#pragma once

#include <cstdint>

namespace ov {

// An axis-aligned rectangle in world units.
struct Bounds {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool overlaps(const Bounds& o) const {
    return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
};

struct Shape2D {
  enum class Kind : uint8_t { Box, Circle };

  Kind kind = Kind::Box;
  float x = 0, y = 0;                   // centre
  float halfWidth = 0, halfHeight = 0;  // box: half extents along its own x and y axes
  float radius = 0;                     // circle
  float cos = 1, sin = 0;               // box: its x axis is (cos, sin), its y axis (-sin, cos)

  // A box rotated counter-clockwise by `degrees` about its centre.
  static Shape2D box(float x, float y, float halfWidth, float halfHeight, float degrees = 0);
  static Shape2D circle(float x, float y, float radius);

  // The smallest axis-aligned rectangle around the shape.
  Bounds bounds() const;
  bool contains(float px, float py) const;
  // False when any value is NaN or infinite (a broken transform).
  bool finite() const;
};

bool overlaps(const Shape2D& a, const Shape2D& b);

}  // namespace ov
