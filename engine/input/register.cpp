/*
 * Runs the camera and physics registration first, then looks up the hit tester class and the
 * dispatcher and adds whichever of them the World lacks.
 */
#include "engine/input/register.h"

#include <memory>

#include "engine/camera/register.h"
#include "engine/core/world.h"
#include "engine/input/pointer_dispatch.h"
#include "engine/input/ui_hit_tester.h"
#include "engine/physics/register.h"

namespace ov {

void registerInput(World& world) {
  registerCamera(world);
  registerPhysics(world);
  if (!world.registry().find(typeid(UIHitTester))) world.registry().add<UIHitTester>("UIHitTester");
  if (!world.subsystem<PointerDispatch>()) world.addSubsystem(std::make_unique<PointerDispatch>());
}

}  // namespace ov
