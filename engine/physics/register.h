// Registers the physics module with a World: the "BoxCollider2D" and "CircleCollider2D"
// component classes and the PhysicsWorld subsystem. Calling it again changes nothing.
#pragma once

namespace ov {

class World;

void registerPhysics(World& world);

}  // namespace ov
