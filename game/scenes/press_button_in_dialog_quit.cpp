/*
 * Turns a press into a message sent by name, both parts being set as fields; with an empty
 * OJReceive the press does nothing.
 */
#include "game/scenes/press_button_in_dialog_quit.h"

namespace ov {

void PressButtonInDialogQuit::describe(Describe<PressButtonInDialogQuit>& d) {
  d.field("mess", &PressButtonInDialogQuit::mess);
  d.field("OJReceive", &PressButtonInDialogQuit::OJReceive);
}

void PressButtonInDialogQuit::onPress() {
  if (GameObject* o = OJReceive.get()) world().sendMessage(*o, mess, {}, false);
}

}  // namespace ov
