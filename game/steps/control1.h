// Control1: the level controller. It switches the level's step groups in order, gr1 -> gr2
// -> ... -> gr5 (each NextGrN called by name from the scene data when a step ends), and shows
// the success screen at the end of the level. No time-scale test.
#pragma once

#include "engine/core/world.h"

namespace ov {

class Animator;

class Control1 : public Behaviour {
 public:
  Handle<GameObject> effFinish;  // the success effect, inactive until the level ends
  Handle<Animator> ani;          // the success animation, disabled until then; may be empty
  Handle<GameObject> gr1, gr2, gr3, gr4, gr5;  // the step groups; gr1..gr4 carry a TweenManager

  static void describe(Describe<Control1>& d);

  // The group switch (game/common/moves.h) from group N-1 to group N.
  void NextGr2();
  void NextGr3();
  void NextGr4();
  void NextGr5();
  // The success-screen sound through "BGScreen", then effFinish activated and `ani`
  // enabled. No latch: a second call does it all again.
  void SuccessScreen();
};

}  // namespace ov
