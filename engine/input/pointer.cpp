/*
 * Reads the World's input state afresh on each call and keeps nothing; only the position goes
 * through the main camera's projection.
 */
#include "engine/input/pointer.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"

namespace ov {

Vec3 worldPointer(World& world) {
  return Camera::mainProjection(world).screenToWorld(world.input().pointerScreen);
}

bool pointerWentDown(World& world) {
  return world.input().pointerDown;
}
bool pointerWentUp(World& world) {
  return world.input().pointerUp;
}
bool pointerHeld(World& world) {
  return world.input().pointerHeld;
}

}  // namespace ov
