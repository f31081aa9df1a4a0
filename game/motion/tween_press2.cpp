/*
 * Starts the press effect on a click and uses the beforePress hook to clear an animated pose
 * first.
 */
#include "game/motion/tween_press2.h"

#include "engine/anim/animator.h"

namespace ov {

void TweenPress2::describe(Describe<TweenPress2>& d) {
  describePress(d);
  d.field("DisableAnimator", &TweenPress2::DisableAnimator);
}

void TweenPress2::onClick() {
  if (enabled()) Press();
}

void TweenPress2::beforePress() {
  if (!DisableAnimator) return;
  // The animator stops before the resets, since a running one could overwrite them.
  if (auto* animator = gameObject().getComponent<Animator>()) animator->setEnabled(false);
  gameObject().setLocalScale({1, 1, 1});
  gameObject().setLocalRotation(0);
}

}  // namespace ov
