/*
 * A click that passes the pause test plays its sound first, then activates the object that carries
 * the MoveEff, leaving its position untouched.
 */
#include "game/dressup/select_gr_play3.h"

#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/dressup/move_eff.h"

namespace ov {

void SelectGr_Play3::describe(Describe<SelectGr_Play3>& d) {
  d.field("mypanel", &SelectGr_Play3::mypanel);
}

void SelectGr_Play3::onClick() {
  World& w = world();
  if (paused(w)) return;
  playClick(w);
  if (MoveEff* panel = mypanel.get()) panel->gameObject().setActive(true);
}

}  // namespace ov
