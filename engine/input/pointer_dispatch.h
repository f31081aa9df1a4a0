// PointerDispatch: press, release, click, enter and exit over colliders (frame phase 4).
//
// Each frame it converts World::input()'s pointer to world units through the main camera
// (Camera::main) and finds the topmost collider under it: among the live colliders that
// contain the point, skipping objects whose hit tester does not block (UIHitTester), the
// one whose object is drawn last. Drawing order is that of the object's first enabled
// SpriteRenderer: sorting layer index (config "engine.sortingLayers"), then sorting order,
// then z of the object's world position, a larger z being farther (as with a camera looking
// down +z). An undrawn object (no enabled renderer: an invisible hit area, a handle, a wash
// area) takes the key of its nearest drawn ancestor, else layer "Default", order 0 and its
// own z; on an equal key it lies just above the drawn object, so a hit area over its own
// picture or over a background in the same place gets the press. Remaining ties go to the
// object later in scene order. Two colliders of one object tie; the one first in the
// object's component list wins.
//
// Then, in this order (no time-scale test):
//   1. when the topmost collider changed: onPointerExit to the object of the previous one
//      (also when only that collider went away), then onPointerEnter to the object of the new
//      one; the pointer need not be held
//   2. the pointer went down: onPress to the object of the topmost collider, which becomes
//      the pressed collider
//   3. the pointer went up: onRelease to the pressed collider's object (if it still exists),
//      then onClick to it if that collider was still the topmost under the pointer when the
//      pointer went up (decided before onRelease runs, so a release handler that disables
//      the collider does not cancel the click)
// Each callback goes to every component of that object that is not destroyed, enabled or
// not, while the object is active in the hierarchy (a disabled behaviour hears the pointer
// and tests its own enabled flag where that matters); callbacks may destroy or disable
// anything.
//
// Cost: one walk over the live colliders per frame, one more on a press and on a release; an
// exact test on each collider and a renderer lookup on those that contain the pointer.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/physics/collider.h"

namespace ov {

class GameObject;
class World;

class PointerDispatch : public Subsystem {
 public:
  void pointerEvents(World& world) override;

  // The topmost collider that takes the pointer at a world point, or nullptr.
  static Collider* topmostAt(World& world, Vec3 worldPoint);

  // The collider under the pointer at the last dispatch, and the one pressed and not yet
  // released (nullptr when none, or destroyed since).
  Collider* hovered() const { return hovered_.get(); }
  Collider* pressed() const { return pressed_.get(); }

 private:
  enum class Event { Enter, Exit, Press, Release, Click };
  static void tell(GameObject* object, Event e);

  Handle<Collider> hovered_, pressed_;
  Handle<GameObject> hoveredObject_, pressedObject_;
  bool hovering_ = false;  // something was under the pointer at the last dispatch
};

}  // namespace ov
