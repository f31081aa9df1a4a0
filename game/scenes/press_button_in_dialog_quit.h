// PressButtonInDialogQuit: a button of the quit dialog (or of a popup shown over the paused
// game). On the press of a touch over its collider, not the release, it sends the message
// `mess` to `OJReceive`; no receiver is required and there is no time-scale test, so it works
// while the dialog holds the game at time scale 0.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace ov {

class PressButtonInDialogQuit : public Behaviour {
 public:
  std::string mess;              // the operation to call
  Handle<GameObject> OJReceive;  // the object that receives it

  static void describe(Describe<PressButtonInDialogQuit>& d);
  void onPress() override;
};

}  // namespace ov
