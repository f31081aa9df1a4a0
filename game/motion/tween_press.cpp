/*
 * Starts the shared press effect on a click, after two tests that can refuse it.
 */
#include "game/motion/tween_press.h"

namespace ov {

void TweenPress::describe(Describe<TweenPress>& d) {
  describePress(d);
}

void TweenPress::onClick() {
  if (enabled() && !world().find("Privacy")) Press();
}

}  // namespace ov
