/*
 * Runs a press as a timed chain, Press to PressUp to CallBack, with IsPress barring a second start
 * meanwhile.
 */
#include "game/motion/press_effect.h"

namespace ov {

void PressEffect::Press() {
  if (IsPress) return;
  beforePress();
  IsPress = true;
  world().tweens().start(gameObject(), TweenProperty::LocalScale, {0.8f, 0.8f, 1}, timeEff);
  invoke("PressUp", timeEff);
}

void PressEffect::PressUp() {
  world().tweens().start(gameObject(), TweenProperty::LocalScale, {1, 1, 1}, timeEff);
  invoke("CallBack", timeEff);
}

void PressEffect::CallBack() {
  // Cleared before the EnableCallback test, so the button accepts presses again even when no
  // message is sent.
  IsPress = false;
  if (!EnableCallback) return;
  if (GameObject* receiver = OJCallback.get())
    world().sendMessage(*receiver, MessageCallback, {}, false);
}

void PressEffect::FinishTweenPress() {
  IsPress = false;
}

}  // namespace ov
