// TweenPress2: a button like TweenPress (PressEffect) that reacts to every click, and that
// can first stop its own animation: with DisableAnimator a press disables the object's
// animator and puts its local scale to (1, 1, 1) and its rotation to 0 before shrinking.
// Like TweenPress, a disabled TweenPress2 ignores clicks and still runs "Press" by name.
#pragma once

#include "game/motion/press_effect.h"

namespace ov {

class TweenPress2 : public PressEffect {
 public:
  bool DisableAnimator = false;  // stop the animation and reset scale and rotation first

  static void describe(Describe<TweenPress2>& d);

  // Press(), always while enabled.
  void onClick() override;

 protected:
  void beforePress() override;
};

}  // namespace ov
