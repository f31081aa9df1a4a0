// Small value types of the engine: 3-vectors and RGBA colours.
#pragma once

#include <cmath>

namespace ov {

// A position, scale or direction. The engine is 2D: z only orders drawing and is carried along.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr bool operator==(const Vec3&) const = default;

  // Component-wise product.
  constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr float sqrDistance2D(Vec3 o) const {
    return (x - o.x) * (x - o.x) + (y - o.y) * (y - o.y);
  }
};

// Linear interpolation from a to b; t = 0 gives a, t = 1 gives b exactly.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  if (t >= 1) return b;
  return a + (b - a) * t;
}

// Rotates (x, y) by `degrees` counter-clockwise; z is kept.
inline Vec3 rotate2D(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// An RGBA colour with float channels in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace ov
