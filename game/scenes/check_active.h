// CheckActive: makes a level button clickable once its level has been started (its stored
// "UnlockLevel<level>" is 1; level 1 always). It only ever enables the button's collider, so
// a lockable button's collider starts disabled in the scene data.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace ov {

class CheckActive : public Behaviour {
 public:
  int level = 0;
  Handle<Animator> ani_BT1;     // this button's animator, played when the next is locked
  Handle<Animator> ani_BTNext;  // the next-level button's animator

  static void describe(Describe<CheckActive>& d);
  void onCreate() override;
  // Run by name from the button's animation: "next" or "reload" (see the source).
  void FinishAnimation();
};

}  // namespace ov
