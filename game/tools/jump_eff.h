// JumpEff: a one-shot wake button. A click (press and release over its collider) while the
// game runs:
//   1. plays the click through "BG";
//   2. the first time only: IsHelp set, "state" 1 on ani, the ActiveToPlay on ani's object
//      woken (Active), myHelp destroyed when set.
// Later clicks only play the click. Nothing at all while the time scale is 0.
//
// Choices of this class: ani without an ActiveToPlay on its object only gets its "state"; an
// empty ani still latches, so the button stays spent.
#pragma once

#include "engine/core/world.h"

namespace ov {

class Animator;

class JumpEff : public Behaviour {
 public:
  bool IsHelp = false;        // latched by the first click; not scene data
  Handle<GameObject> myHelp;  // the button's hint, removed at the first click; may be empty
  Handle<Animator> ani;       // the tool's animator; its object carries the tool's ActiveToPlay

  static void describe(Describe<JumpEff>& d);

  void onClick() override;
};

}  // namespace ov
