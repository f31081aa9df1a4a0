// MessageButton: a button of the policy popups and the privacy notice. A click (press and
// release over its collider) plays the click sound through "BG" and sends `Method` with the
// integer `Arg` to `Receiver` (receiver required: a missing one is logged). No time-scale
// test: the popups it serves are not paused screens, and acting while paused does no harm.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace ov {

class MessageButton : public Behaviour {
 public:
  Handle<GameObject> Receiver;  // the object whose behaviours answer
  std::string Method;           // the operation to call
  int Arg = 0;                  // its argument (TriggerButtons' button number)

  static void describe(Describe<MessageButton>& d);
  void onClick() override;
};

}  // namespace ov
