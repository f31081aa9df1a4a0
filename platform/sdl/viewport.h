// How the main camera's view sits in a window: the letterbox, world units to window pixels,
// and window pixels to the pointer's screen pixels.
//
// The view keeps the camera's aspect (the main camera's, or config "engine.cameraAspect" when
// the scene has none) and is centred in the window with bars left and right or above
// and below (Projection::letterbox of the camera module). Window pixels here mean any pixel
// grid with its origin at the top-left, y down: the drawing code passes the renderer's output
// size (drawable pixels on high-density screens), the pointer code the window's size in the
// units of its mouse and touch events.
//
// Costs: fitView is one camera lookup (Camera::mainProjection) and a few multiplications;
// the conversions are one multiply-add per axis.
#pragma once

#include "engine/core/math.h"

namespace ov {

class World;

// A rectangle in window pixels: top-left corner, width and height.
struct WindowBox {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A point in window pixels.
struct WindowPoint {
  float x = 0, y = 0;
};

struct ViewFit {
  WindowBox box;  // the letterboxed view
  // World units to window pixels: x = sx * wx + ox, y = sy * wy + oy (sy < 0: y goes down).
  float sx = 0, ox = 0, sy = 0, oy = 0;
  // The camera's view size in screen pixels (600 x 1000 unless the game sets another).
  float viewWidth = 600, viewHeight = 1000;

  WindowPoint toWindow(Vec3 world) const { return {sx * world.x + ox, sy * world.y + oy}; }
  // Window pixels per world unit.
  float pixelsPerUnit() const { return sx; }
  // Window pixels to the camera's screen pixels (points in the bars land outside the view).
  Vec3 toScreen(WindowPoint p) const;
};

// The main camera's view fitted into a window of width x height pixels.
ViewFit fitView(World& world, float width, float height);

}  // namespace ov
