// The camera: an orthographic view of the 2D world, and the conversions between screen
// pixels, window pixels and world units.
//
// The camera looks down +z from its object's world position, so a larger z is farther away.
// Its visible area is 2 * orthographicSize world units high and `aspect` times that wide,
// centred on the object's world position; the object's rotation and scale are ignored.
//
// Screen pixels are pixels of the game's view, the picture the camera draws: viewWidth x
// viewHeight (600 x 1000 unless the platform sets another size), from its top-left corner,
// y down; world y is up. The view maps onto the visible area whatever its pixel shape, so a
// view whose shape differs from `aspect` is stretched. A platform whose window has another
// shape letterboxes instead: it shows the view in letterbox(W, H), the largest rectangle of
// the camera's aspect centred in the window, and converts window pixels with windowToScreen
// or windowToWorld. Window points in the bars map outside the visible area.
//
// Screen z is a distance in front of the camera: screenToWorld gives world z = camera z +
// screen z, and worldToScreen gives screen z = world z - camera z.
//
// Convention: the scene object "Main Camera" carries the camera the game uses; Camera::main
// finds it afresh on every call.
#pragma once

#include "engine/core/describe.h"
#include "engine/core/math.h"

namespace ov {

class World;

// A rectangle in window pixels (top-left corner, y down).
struct ViewportRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const ViewportRect&) const = default;
};

// Everything the conversions need, as plain values. Conversions cost a few multiplications;
// degenerate sizes (zero or negative) map every point to the centre instead of dividing by 0.
struct Projection {
  Vec3 center;            // the camera's world position
  float halfHeight = 5;   // world units from the centre to the top edge
  float aspect = 0.6f;    // visible width over visible height
  float viewWidth = 600;  // pixels of the game's view
  float viewHeight = 1000;

  float halfWidth() const { return halfHeight * aspect; }
  Vec3 screenToWorld(Vec3 screen) const;
  Vec3 worldToScreen(Vec3 world) const;

  // The letterboxed viewport: the largest rectangle of `aspect` centred in a window of
  // windowWidth x windowHeight pixels (bars left and right, or top and bottom).
  ViewportRect letterbox(float windowWidth, float windowHeight) const;
  // Window pixels to view (screen) pixels through the letterbox, and back.
  Vec3 windowToScreen(Vec3 window, float windowWidth, float windowHeight) const;
  Vec3 screenToWindow(Vec3 screen, float windowWidth, float windowHeight) const;
  // Window pixels to world units through the letterbox, and back.
  Vec3 windowToWorld(Vec3 window, float windowWidth, float windowHeight) const;
  Vec3 worldToWindow(Vec3 world, float windowWidth, float windowHeight) const;
};

class Camera : public Component {
 public:
  static constexpr float kDefaultSize = 5;
  static constexpr float kDefaultAspect = 0.6f;

  // Half the visible height in world units ("orthographicSize").
  float orthographicSize = kDefaultSize;
  // Visible width over visible height ("aspect"); the game sets 0.6 (portrait, 6 x 10 units).
  float aspect = kDefaultAspect;

  static void describe(Describe<Camera>& d);

  // The view size in pixels, set by the platform. Sizes that are not both positive are
  // refused with a log line.
  void setViewSize(float width, float height);
  float viewWidth() const { return viewWidth_; }
  float viewHeight() const { return viewHeight_; }

  // The camera's current projection (reads its object's world position). Bad field values
  // (a size or aspect that is not a positive number) fall back to the defaults.
  Projection projection() const;
  Vec3 screenToWorld(Vec3 screen) const { return projection().screenToWorld(screen); }
  Vec3 worldToScreen(Vec3 world) const { return projection().worldToScreen(world); }
  ViewportRect letterbox(float windowWidth, float windowHeight) const {
    return projection().letterbox(windowWidth, windowHeight);
  }
  Vec3 windowToWorld(Vec3 window, float windowWidth, float windowHeight) const {
    return projection().windowToWorld(window, windowWidth, windowHeight);
  }
  Vec3 worldToWindow(Vec3 world, float windowWidth, float windowHeight) const {
    return projection().worldToWindow(world, windowWidth, windowHeight);
  }

  // The enabled camera on the active object named "Main Camera", else the first enabled
  // camera on an active object in scene order, else nullptr. One name lookup; the fallback
  // walks every object.
  static Camera* main(World& world);
  // The main camera's projection, or the reference one (centred at the origin, default
  // size, aspect and view) when the scene has no camera.
  static Projection mainProjection(World& world);

  // Reports bad scene values once, when the camera is created.
  void onCreate() override;

 private:
  float viewWidth_ = 600;
  float viewHeight_ = 1000;
};

}  // namespace ov
