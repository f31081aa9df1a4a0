/*
 * Starts two independent tweens on the world's shared tween runner and keeps no progress of its
 * own, so either slide works without the other.
 */
#include "game/hints/may_move.h"

#include "engine/core/tween.h"

namespace ov {

void MayMove::describe(Describe<MayMove>& d) {
  d.field("May1", &MayMove::May1);
  d.field("May2", &MayMove::May2);
}

void MayMove::onStart() {
  Tweens& tweens = world().tweens();
  if (GameObject* left = May1.get())
    tweens.start(*left, TweenProperty::WorldPosition, kLeft, kTime);
  if (GameObject* right = May2.get())
    tweens.start(*right, TweenProperty::WorldPosition, kRight, kTime);
}

}  // namespace ov
