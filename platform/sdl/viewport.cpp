// The only file of the front end that reads the camera module: everything else works with
// the plain ViewFit it makes.
#include "platform/sdl/viewport.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"

namespace ov {

Vec3 ViewFit::toScreen(WindowPoint p) const {
  if (box.w <= 0 || box.h <= 0) return {viewWidth / 2, viewHeight / 2};
  return {(p.x - box.x) / box.w * viewWidth, (p.y - box.y) / box.h * viewHeight};
}

ViewFit fitView(World& world, float width, float height) {
  const Camera* camera = Camera::main(world);
  Projection p = camera ? camera->projection() : Projection{};
  if (!camera) {
    const float aspect = world.config().get<float>("engine.cameraAspect", Camera::kDefaultAspect);
    if (aspect > 0 && aspect < 100) p.aspect = aspect;
  }
  ViewFit fit;
  const auto box = p.letterbox(width, height);
  fit.box = {box.x, box.y, box.width, box.height};
  fit.viewWidth = p.viewWidth;
  fit.viewHeight = p.viewHeight;
  // The camera's own conversion at two points gives the linear map.
  const Vec3 a = p.worldToWindow(p.center, width, height);
  const Vec3 b = p.worldToWindow(p.center + Vec3{1, 1, 0}, width, height);
  fit.sx = b.x - a.x;
  fit.sy = b.y - a.y;
  fit.ox = a.x - fit.sx * p.center.x;
  fit.oy = a.y - fit.sy * p.center.y;
  return fit;
}

}  // namespace ov
