// ClearTocroi: combs tangled hair smooth. It sits on the comb itself (the object with the
// DrapItem) and works on one target, the tangled hair, which carries a sprite renderer and
// an animator.
//
// Every physics step in which the comb's collider still touches Target (contact stay; the
// first overlapping step is the engine's contact begin and changes nothing), while the game
// runs:
//   1. the hair's animator "state" := 1 (its combing look);
//   2. the hair's sprite alpha -= 0.002, colour otherwise unchanged;
//   3. at alpha 0.3 or less the step finishes: the step-done sound through "BGScreen", the
//      hair's object destroyed, a copy of eff, the comb sent home (StopMove, then
//      SetPosDefault(false)), Next called by name 1.1 s later.
// Next: the current group glides away (TweenManager.MoveToNewPosition(true) on CurrentGR)
// and NextGr is activated.
//
// From full opacity the hair goes after 351 steps of contact (7.02 s at 0.02 s a step);
// lifting the comb keeps the alpha reached so far. Choices of this class: the finish runs
// once, because the destroyed hair no longer matches Target; a contact with any other
// collider is ignored; a hair without an animator or a renderer is still counted down by
// whatever it has (no renderer: it never fades, so the step never ends).
#pragma once

#include <memory>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class Collider;

class ClearTocroi : public Behaviour {
 public:
  Handle<Collider> Target;       // the tangled hair's collider
  std::shared_ptr<Prefab> eff;   // finish effect, copied where the template stands
  Handle<GameObject> CurrentGR;  // this step's group; carries a TweenManager
  Handle<GameObject> NextGr;     // the group activated by Next

  static constexpr float kFade = 0.002f;     // alpha taken per step of contact
  static constexpr float kGone = 0.3f;       // alpha at which the hair is removed
  static constexpr float kNextDelay = 1.1f;  // seconds from the finish to Next

  static void describe(Describe<ClearTocroi>& d);

  // Steps 1-3 above.
  void onContactStay(Collider& other) override;
  // The group switch from CurrentGR to NextGr.
  void Next();

 private:
  void finish(GameObject& hair);
};

}  // namespace ov
