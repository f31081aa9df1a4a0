/*
 * Makes the two collider classes and the PhysicsWorld available in a World. Each item is looked up
 * before it is added, so repeated calls add no duplicates.
 */
#include "engine/physics/register.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace ov {

void registerPhysics(World& world) {
  Registry& r = world.registry();
  if (!r.find(typeid(BoxCollider2D))) r.add<BoxCollider2D>("BoxCollider2D");
  if (!r.find(typeid(CircleCollider2D))) r.add<CircleCollider2D>("CircleCollider2D");
  if (!world.subsystem<PhysicsWorld>()) world.addSubsystem(std::make_unique<PhysicsWorld>(world));
}

}  // namespace ov
