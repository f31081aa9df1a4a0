// 2D colliders: boxes and circles in object space, for trigger contacts and pointer tests.
//
// A collider's shape is given in its object's space and follows the object's world transform:
// the centre is the offset carried through the transform chain, sizes are scaled by the
// absolute world scale (a circle by the larger of |x| and |y|), and a box turns with the
// object's world rotation (it is tested as an oriented box). Under a parent that is both
// rotated and scaled unevenly a child box would be sheared; it is tested as the unsheared box
// of its world scale and rotation instead. z plays no part in any test.
//
// A collider counts only while it is enabled on an object active in the hierarchy: otherwise
// contains() is false, it takes part in no contact and no pointer event (see PhysicsWorld and
// PointerDispatch). Enabling and disabling run through Component::setEnabled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/physics/shapes.h"

namespace ov {

class PhysicsWorld;

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports contacts; a pair of colliders is in contact only if one is a trigger.
  bool isTrigger = false;
  // Centre of the shape in object space.
  Vec3 offset;

  // The shape in world units, now (walks the transform chain: a few dozen flops).
  virtual Shape2D worldShape() const = 0;
  // The smallest axis-aligned world rectangle around worldShape().
  Bounds worldBounds() const { return worldShape().bounds(); }
  // Whether the world point (x, y) lies in the shape (edges included). Always false for a
  // disabled collider, a destroyed one, or one on an object inactive in the hierarchy.
  bool contains(Vec3 worldPoint) const;

  // Joins and leaves the World's PhysicsWorld, if it has one.
  void onEnable() override;
  void onDisable() override;

 protected:
  // Describes the fields every collider has: "isTrigger" and "offset".
  template <class T>
  static void describeCollider(Describe<T>& d) {
    d.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    d.field("offset", static_cast<Vec3 T::*>(&Collider::offset));
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;  // set while in its live list
  size_t slot_ = 0;                  // index in that list
  uint64_t id_ = 0;                  // stable order of contact pairs; 0 until first joined
  int contacts_ = 0;                 // contact records that name this collider
  bool reportedBadShape_ = false;
};

// A box of `size` (x by y) around the offset ("size", "offset", "isTrigger").
class BoxCollider2D : public Collider {
 public:
  Vec3 size{1, 1, 0};

  static void describe(Describe<BoxCollider2D>& d);
  Shape2D worldShape() const override;
};

// A circle of `radius` around the offset ("radius", "offset", "isTrigger").
class CircleCollider2D : public Collider {
 public:
  float radius = 0.5f;

  static void describe(Describe<CircleCollider2D>& d);
  Shape2D worldShape() const override;
};

}  // namespace ov
