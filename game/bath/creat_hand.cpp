/*
 * Handles a click on a soap choice button by waking the soap object it shares with the other
 * buttons, storing this button's kind in its CreatBot and moving the chosen mark between the
 * animators.
 */
#include "game/bath/creat_hand.h"

#include "engine/anim/animator.h"
#include "game/bath/creat_bot.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/tools/active_to_play.h"

namespace ov {

void CreatHand::describe(Describe<CreatHand>& d) {
  d.field("Hand", &CreatHand::Hand);
  d.field("index", &CreatHand::index);
  d.field("OtherAni", &CreatHand::OtherAni);
  d.field("MyHelp", &CreatHand::MyHelp);
}

void CreatHand::onClick() {
  World& w = world();
  if (paused(w)) return;
  if (GameObject* help = MyHelp.get()) help->setActive(false);
  playClick(w);
  if (GameObject* soap = Hand.get()) {
    soap->setActive(true);
    if (auto* wake = soap->getComponent<ActiveToPlay>()) wake->Active();
    if (auto* bot = soap->getComponent<CreatBot>()) bot->SetIndex(index);
  }
  if (auto* own = gameObject().getComponent<Animator>()) own->setInteger("state", 1);
  // This runs after the button's own state is set, so an own animator listed in OtherAni would end
  // at 0.
  for (const Handle<Animator>& other : OtherAni)
    if (Animator* a = other.get()) a->setInteger("state", 0);
}

}  // namespace ov
