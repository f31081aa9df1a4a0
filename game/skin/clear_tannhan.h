// ClearTannhan: the freckle step. It sits on the tool or on a part of it whose trigger
// collider touches one freckle patch, Target, and fades the patch away.
//
// Each physics step in which its collider keeps touching Target, while the game runs:
//   1. the alpha of Target's sprite drops by 0.005 (from full opacity, 141 stay steps reach
//      0.3; lifting the tool keeps the alpha reached so far);
//   2. at alpha 0.3 or below the step finishes, in this order: the step-done sound, Target's
//      object destroyed, a copy of eff, the tool sent home (even from under the finger), Next
//      after 1 s.
// Next sets "state" 1 on NextItem's animator, then wakes NextItem (Active).
//
// Choices of this class: no per-frame test and no latch: the patch is gone after the finish,
// so no further contact with it comes; a Target without a sprite renderer never fades (and
// the step never ends), any other collider is ignored.
#pragma once

#include <memory>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class ActiveToPlay;
class DrapItem;

class ClearTannhan : public Behaviour {
 public:
  Handle<Collider> Target;        // the freckle patch; carries a sprite renderer
  Handle<DrapItem> Parent;        // the tool
  Handle<ActiveToPlay> NextItem;  // woken after the step
  std::shared_ptr<Prefab> eff;    // finish effect, copied where it stands; may be empty

  static void describe(Describe<ClearTannhan>& d);

  // Fades Target and finishes the step (steps 1 and 2 above).
  void onContactStay(Collider& other) override;
  // By name, 1 s after the finish.
  void Next();
};

}  // namespace ov
