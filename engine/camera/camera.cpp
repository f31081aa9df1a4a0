/*
 * Converts points between window pixels, view pixels and world units, and picks the camera that
 * supplies the numbers. Camera::projection() copies the object's position and the checked fields
 * into a plain Projection, which does all the arithmetic. Window conversions are chained from two
 * steps, the letterbox and the view, so each pair of directions must stay an exact inverse.
 */
#include "engine/camera/camera.h"

#include <cmath>

#include "engine/core/world.h"

namespace ov {

namespace {

// Infinity and NaN fail as well as zero and negatives, so a value that passes can be divided by.
bool positive(float v) {
  return std::isfinite(v) && v > 0;
}

}  // namespace

// ---- Projection ----

Vec3 Projection::screenToWorld(Vec3 screen) const {
  Vec3 out{center.x, center.y, center.z + screen.z};
  if (!positive(viewWidth) || !positive(viewHeight)) return out;
  const float u = screen.x / viewWidth, v = screen.y / viewHeight;
  // Maps 0..1 to -1..1 around the centre; y is flipped because screen y runs down. With the
  // default projection at the origin, pixel (600, 0) gives u = 1, v = 0 and so world (3, 5).
  out.x += (2 * u - 1) * halfWidth();
  out.y += (1 - 2 * v) * halfHeight;
  return out;
}

Vec3 Projection::worldToScreen(Vec3 world) const {
  Vec3 out{viewWidth / 2, viewHeight / 2, world.z - center.z};
  if (!positive(halfWidth()) || !positive(halfHeight)) return out;
  // The inverse of screenToWorld: world (3, 5) gives u = 1, v = 0 and pixel (600, 0) with the
  // defaults.
  const float u = ((world.x - center.x) / halfWidth() + 1) / 2;
  const float v = (1 - (world.y - center.y) / halfHeight) / 2;
  out.x = u * viewWidth;
  out.y = v * viewHeight;
  return out;
}

ViewportRect Projection::letterbox(float windowWidth, float windowHeight) const {
  if (!positive(windowWidth) || !positive(windowHeight)) return {};
  if (!positive(aspect)) return {0, 0, windowWidth, windowHeight};
  // A window wider than the aspect gets side bars: 1000 x 1000 at 0.6 gives a 600-wide rectangle
  // at x = 200. Otherwise the full width is used: 600 x 2000 gives height 1000 at y = 500.
  if (windowWidth / windowHeight > aspect) {
    const float w = windowHeight * aspect;
    return {(windowWidth - w) / 2, 0, w, windowHeight};
  }
  const float h = windowWidth / aspect;
  return {0, (windowHeight - h) / 2, windowWidth, h};
}

Vec3 Projection::windowToScreen(Vec3 window, float windowWidth, float windowHeight) const {
  const ViewportRect r = letterbox(windowWidth, windowHeight);
  // letterbox returns an empty rectangle for a bad window size; the point then becomes the view's
  // centre.
  if (!positive(r.width) || !positive(r.height)) return {viewWidth / 2, viewHeight / 2, window.z};
  return {(window.x - r.x) / r.width * viewWidth, (window.y - r.y) / r.height * viewHeight,
          window.z};
}

Vec3 Projection::screenToWindow(Vec3 screen, float windowWidth, float windowHeight) const {
  const ViewportRect r = letterbox(windowWidth, windowHeight);
  if (!positive(viewWidth) || !positive(viewHeight))
    return {r.x + r.width / 2, r.y + r.height / 2, screen.z};
  return {r.x + screen.x / viewWidth * r.width, r.y + screen.y / viewHeight * r.height, screen.z};
}

Vec3 Projection::windowToWorld(Vec3 window, float windowWidth, float windowHeight) const {
  return screenToWorld(windowToScreen(window, windowWidth, windowHeight));
}

Vec3 Projection::worldToWindow(Vec3 world, float windowWidth, float windowHeight) const {
  return screenToWindow(worldToScreen(world), windowWidth, windowHeight);
}

// ---- Camera ----

void Camera::describe(Describe<Camera>& d) {
  d.field("orthographicSize", &Camera::orthographicSize);
  d.field("aspect", &Camera::aspect);
}

void Camera::setViewSize(float width, float height) {
  if (!positive(width) || !positive(height)) {
    world().log("Camera '" + gameObject().name() + "': view size " + std::to_string(width) + " x " +
                std::to_string(height) + " refused");
    return;
  }
  viewWidth_ = width;
  viewHeight_ = height;
}

Projection Camera::projection() const {
  Projection p;
  p.center = gameObject().position();
  // The fields are public and can change after onCreate, which only logs bad values, so the
  // defaults are substituted here on every call.
  p.halfHeight = positive(orthographicSize) ? orthographicSize : kDefaultSize;
  p.aspect = positive(aspect) ? aspect : kDefaultAspect;
  p.viewWidth = viewWidth_;
  p.viewHeight = viewHeight_;
  return p;
}

void Camera::onCreate() {
  if (!positive(orthographicSize))
    world().log("Camera '" + gameObject().name() + "': orthographicSize " +
                std::to_string(orthographicSize) + " is not a positive number; using 5");
  if (!positive(aspect))
    world().log("Camera '" + gameObject().name() + "': aspect " + std::to_string(aspect) +
                " is not a positive number; using 0.6");
}

Camera* Camera::main(World& world) {
  auto enabledOn = [](const GameObject& o) -> Camera* {
    for (Camera* c : o.getComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
    return nullptr;
  };
  // If the named object has no enabled camera or is inactive, the search goes on to the scan
  // below.
  if (GameObject* named = world.find("Main Camera"))
    if (Camera* c = enabledOn(*named)) return c;
  for (GameObject* o : world.objects())
    if (o->activeInHierarchy())
      if (Camera* c = enabledOn(*o)) return c;
  return nullptr;
}

Projection Camera::mainProjection(World& world) {
  const Camera* c = main(world);
  return c ? c->projection() : Projection{};
}

}  // namespace ov
