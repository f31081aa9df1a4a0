// Interface motion: buttons that squash when the child presses them, panels that slide, a glide at
// start.
//
// PressEffect: what TweenPress and TweenPress2 share. A press shrinks the button to
// (0.8, 0.8, 1) in timeEff seconds, grows it back to (1, 1, 1) in as long again, and only
// then sends the button's action by name: CallBack runs 2 x timeEff after Press. Tweens and
// the calls between the halves run on game time, so while the time scale is 0 the effect
// stands half-way and its action waits until the game resumes. Not registered itself.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace ov {

class PressEffect : public Behaviour {
 public:
  bool EnableCallback = false;    // whether CallBack sends the message
  Handle<GameObject> OJCallback;  // the receiver, may be empty
  std::string MessageCallback;    // the method called on the receiver
  float timeEff = 0;              // seconds of each half
  bool IsPress = false;           // from Press until CallBack; blocks further presses

  // Starts the effect; nothing while IsPress is set.
  void Press();
  // The second half: grows back, then CallBack after timeEff.
  void PressUp();
  // End of the effect: clears IsPress and, with EnableCallback, sends MessageCallback to
  // OJCallback without requiring a receiver.
  void CallBack();
  // Clears IsPress.
  void FinishTweenPress();

 protected:
  // Runs at the start of a press that is not ignored, before IsPress is set.
  virtual void beforePress() {}

  // The shared fields and methods, for a subclass's describe.
  template <class T>
  static void describePress(Describe<T>& d) {
    d.field("EnableCallback", static_cast<bool T::*>(&PressEffect::EnableCallback));
    d.field("OJCallback", static_cast<Handle<GameObject> T::*>(&PressEffect::OJCallback));
    d.field("MessageCallback", static_cast<std::string T::*>(&PressEffect::MessageCallback));
    d.field("timeEff", static_cast<float T::*>(&PressEffect::timeEff));
    d.method("Press", static_cast<void (T::*)()>(&PressEffect::Press));
    d.method("PressUp", static_cast<void (T::*)()>(&PressEffect::PressUp));
    d.method("CallBack", static_cast<void (T::*)()>(&PressEffect::CallBack));
    d.method("FinishTweenPress", static_cast<void (T::*)()>(&PressEffect::FinishTweenPress));
  }
};

}  // namespace ov
