/*
 * Swaps the capture view for the level's buttons in one call, with each handle checked separately
 * so that an unset one skips only its own step.
 */
#include "game/dressup/close_capture.h"

#include "game/common/moves.h"
#include "game/common/mute.h"

namespace ov {

void CloseCapture::describe(Describe<CloseCapture>& d) {
  d.field("gr", &CloseCapture::gr);
  d.field("gr_button", &CloseCapture::gr_button);
  d.field("Panel", &CloseCapture::Panel);
  d.method("CloseCap", &CloseCapture::CloseCap);
}

void CloseCapture::CloseCap() {
  World& w = world();
  // Tested before anything changes, so a paused call cannot leave the view half closed.
  if (paused(w)) return;
  if (GameObject* panel = Panel.get()) panel->setActive(false);
  playClick(w);
  if (GameObject* view = gr.get()) view->setActive(false);
  if (GameObject* buttons = gr_button.get()) buttons->setActive(true);
}

}  // namespace ov
