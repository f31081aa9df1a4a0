/*
 * Press and release both go through show, which gives every hint that still resolves to an object
 * the same active state.
 */
#include "game/hints/show_helps.h"

#include "game/common/mute.h"

namespace ov {

void ShowHelps::describe(Describe<ShowHelps>& d) {
  d.field("Helps", &ShowHelps::Helps);
}

void ShowHelps::onPress() {
  if (!paused(world())) show(true);
}

void ShowHelps::onRelease() {
  show(false);
}

void ShowHelps::show(bool on) {
  for (const Handle<GameObject>& h : Helps)
    if (GameObject* help = h.get()) help->setActive(on);
}

}  // namespace ov
