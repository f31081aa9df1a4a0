/*
 * Binds the two scene handles by name and turns the first accepted click into the tool's wake-up.
 */
#include "game/tools/jump_eff.h"

#include "engine/anim/animator.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/tools/active_to_play.h"

namespace ov {

void JumpEff::describe(Describe<JumpEff>& d) {
  d.field("myHelp", &JumpEff::myHelp);
  d.field("ani", &JumpEff::ani);
}

void JumpEff::onClick() {
  World& w = world();
  // A click during a pause returns before the latch, so it does not use up the button.
  if (paused(w)) return;
  playClick(w);
  if (IsHelp) return;
  IsHelp = true;
  if (Animator* a = ani.get()) {
    a->setInteger("state", 1);
    if (auto* tool = a->gameObject().getComponent<ActiveToPlay>()) tool->Active();
  }
  if (GameObject* help = myHelp.get()) w.destroy(*help);
}

}  // namespace ov
