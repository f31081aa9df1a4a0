// The steam: the child holds the steamer over the face until it has had its steam.
//
// Xonghoi: the steam step. It sits on the steamer or on its nozzle (the tool is Parent),
// whose trigger collider is held over an area of the face, Target, until 4 s of contact have
// added up.
//
// Each physics step in which its collider keeps touching Target, while the game runs:
//   1. timeTmp grows by the step's time (time().delta, the physics step inside a contact);
//      it is never reset, so separate touches add up;
//   2. at timeTmp 4 s or more, once (ShowEff latches): the step-done sound, ShowEff set, the
//      tool sent home (even from under the finger), Next after 1 s, a copy of eff, effWater
//      activated when set.
// Next wakes NextItem (Active, then its animator's "state" := 1) when set, otherwise shows the
// level's success screen (control.SuccessScreen); then this behaviour's object is destroyed.
//
// Choices of this class: no per-frame test; time only counts over Target (any other collider
// is ignored) and only in physics steps, so a paused game adds nothing; a missing control
// with no NextItem ends the step without a success screen.
#pragma once

#include <memory>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class ActiveToPlay;
class Control1;
class DrapItem;

class Xonghoi : public Behaviour {
 public:
  Handle<Collider> Target;        // the area to steam
  Handle<DrapItem> Parent;        // the tool
  std::shared_ptr<Prefab> eff;    // finish effect, copied where it stands; may be empty
  Handle<ActiveToPlay> NextItem;  // woken after the step; empty: the level ends instead
  Handle<GameObject> effWater;    // activated at the finish, may be empty
  Handle<Control1> control;       // the level's controller, used when NextItem is empty
  float timeTmp = 0;              // seconds of contact so far
  bool ShowEff = false;           // the step has finished; blocks a second finish

  static void describe(Describe<Xonghoi>& d);

  // Counts contact time and finishes the step (steps 1 and 2 above).
  void onContactStay(Collider& other) override;
  // By name, 1 s after the finish.
  void Next();
};

}  // namespace ov
