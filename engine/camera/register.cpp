/*
 * Adds Camera to the World's registry unless its type is already there.
 */
#include "engine/camera/register.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"

namespace ov {

void registerCamera(World& world) {
  if (!world.registry().find(typeid(Camera))) world.registry().add<Camera>("Camera");
}

}  // namespace ov
