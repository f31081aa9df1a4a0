/*
 * Connects colliders to the PhysicsWorld and turns their object-space fields into world shapes.
 * Enabling a collider lists it and disabling unlists it, with physics_ marking that it is listed.
 * Shapes are computed anew from the object's transform on each call, so nothing here needs
 * updating when an object moves.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace ov {

Collider::~Collider() {
  // Still set only if the collider is listed; PhysicsWorld holds raw pointers, so it must drop
  // this one now.
  if (physics_) physics_->forget(*this);
}

bool Collider::contains(Vec3 worldPoint) const {
  return isActiveAndEnabled() && worldShape().contains(worldPoint.x, worldPoint.y);
}

void Collider::onEnable() {
  if (auto* physics = world().subsystem<PhysicsWorld>()) physics->add(*this);
}

void Collider::onDisable() {
  if (physics_) physics_->remove(*this);
}

void BoxCollider2D::describe(Describe<BoxCollider2D>& d) {
  d.field("size", &BoxCollider2D::size);
  describeCollider(d);
}

Shape2D BoxCollider2D::worldShape() const {
  const GameObject& o = gameObject();
  const Vec3 c = o.transformPoint(offset);
  const Vec3 s = o.worldScale();
  // Halves may be negative under a mirrored scale; Shape2D::box takes their absolute values.
  return Shape2D::box(c.x, c.y, size.x * s.x / 2, size.y * s.y / 2, o.rotation());
}

void CircleCollider2D::describe(Describe<CircleCollider2D>& d) {
  d.field("radius", &CircleCollider2D::radius);
  describeCollider(d);
}

Shape2D CircleCollider2D::worldShape() const {
  const GameObject& o = gameObject();
  const Vec3 c = o.transformPoint(offset);
  const Vec3 s = o.worldScale();
  return Shape2D::circle(c.x, c.y, radius * std::max(std::fabs(s.x), std::fabs(s.y)));
}

}  // namespace ov
