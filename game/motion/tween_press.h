// TweenPress: a button that shrinks and grows back when clicked, then sends its action by
// name (PressEffect). A click does nothing while an active object named "Privacy" exists (a
// privacy popup is shown). No time-scale test: a click while paused starts the effect and
// the action waits for the game to resume.
//
// Choice of this class: a disabled TweenPress ignores clicks (the engine tells disabled
// behaviours of the pointer too). The levels keep a disabled press effect on a tool as the
// target of a clip event ("Press" by name still runs it), and a tap on the tool must not
// start it.
#pragma once

#include "game/motion/press_effect.h"

namespace ov {

class TweenPress : public PressEffect {
 public:
  static void describe(Describe<TweenPress>& d);

  // Press() unless "Privacy" is shown or this behaviour is disabled.
  void onClick() override;
};

}  // namespace ov
