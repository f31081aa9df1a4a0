/*
 * Glides the object to where Target stands when Scroll runs. The position is read once, so a
 * Target that moves later is not followed.
 */
#include "game/motion/tween_scroll_eff.h"

namespace ov {

void TweenScrollEff::describe(Describe<TweenScrollEff>& d) {
  d.field("Target", &TweenScrollEff::Target);
  d.field("TimeSroll", &TweenScrollEff::TimeSroll);
  d.method("Scroll", &TweenScrollEff::Scroll);
}

void TweenScrollEff::onStart() {
  Scroll();
}

void TweenScrollEff::Scroll() {
  GameObject* target = Target.get();
  if (!target) return;
  world().tweens().start(gameObject(), TweenProperty::WorldPosition, target->position(), TimeSroll);
}

}  // namespace ov
