/*
 * Applies a tap on one button by writing the whole result at once: its own group and animator on,
 * the others off. No selection is stored and no button asks another, so the buttons agree only if
 * each one's lists name the other two.
 */
#include "game/steps/choose_hoa.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "game/common/moves.h"
#include "game/common/mute.h"

namespace ov {

namespace {
constexpr size_t kOthers = 2;  // the other two choices
}

void ChooseHoa::describe(Describe<ChooseHoa>& d) {
  d.field("mygr", &ChooseHoa::mygr);
  d.field("othergr", &ChooseHoa::othergr);
  d.field("OtherAni", &ChooseHoa::OtherAni);
  d.field("eff", &ChooseHoa::eff);
  d.field("TransformEff", &ChooseHoa::TransformEff);
}

void ChooseHoa::onClick() {
  World& w = world();
  if (paused(w)) return;
  if (eff)
    if (GameObject* at = TransformEff.get()) w.instantiate(*eff, at->position(), 0.0f);
  playClick(w);
  if (GameObject* mine = mygr.get()) mine->setActive(true);
  // The smaller bound keeps a short list from being read past its end: one entry gives one pass,
  // an empty list none.
  for (size_t i = 0; i < std::min(kOthers, othergr.size()); ++i)
    if (GameObject* other = othergr[i].get()) other->setActive(false);
  if (auto* own = gameObject().getComponent<Animator>()) own->setInteger("state", 1);
  for (size_t i = 0; i < std::min(kOthers, OtherAni.size()); ++i)
    if (Animator* other = OtherAni[i].get()) other->setInteger("state", 0);
}

}  // namespace ov
