// The bath: the child picks a soap, lathers bubbles onto the face and washes them off with the
// shower.
//
// ClearBubble: the wash area under the shower head (a trigger collider that moves with it).
// It asks every bubble it touches to shrink and ends the shower step when the last bubble is
// gone, while the shower is held.
//
//   - each physics step of a contact with an object tagged "bubbleTag": Check set, and that
//     bubble's SoapDestroy.IsDestroy set;
//   - the end of such a contact: that bubble's IsDestroy cleared;
//   - the end of a contact with a bubble that has just been destroyed (washed away under the
//     area), before the finish: washedAway_ set;
//   - every frame while the game runs, with Check or washedAway_ set, no active object
//     tagged "bubbleTag" left and the step not finished yet:
//       1. the step-done sound; Check and washedAway_ cleared;
//       2. a copy of `eff` at TransformEff's world position, no rotation (when both are set; the
//       effect copy of game/common/moves.h);
//       3. the shower (Parent) sent home inert: StopMove, SetPosDefault(false);
//       4. Gr_watereff activated; NextGroup called by name 1.1 s later;
//   - NextGroup: StopMove on the shower again, NextGr activated, then CurrentGr sent sliding
//     to its parking place (MoveToNewPosition(true)). This is the reverse of the shared group
//     switch (moves.h), which slides first: the wash area follows its own order.
//
// The shower clears Check at every release (Voisen), so the step ends during a hold in which
// the area has touched a bubble; a step that starts with no bubble never ends. washedAway_
// covers the one case that would hang the level: the last bubble goes in the frame before
// the finger lifts (this area's frame runs before the bubble's, so it still saw the bubble),
// the lift clears Check, and no bubble is left to set it again. The end of that contact comes
// in the next physics step and arms the finish; a release does not clear it.
//
// The finish runs once (finished_): when the bubble's frame runs before this area's, the area
// finishes in the frame the last bubble goes, and the end of the contact with that bubble
// still arrives in the next physics step; it arms nothing then, so there is no second sound,
// effect or group switch, whatever the order of the objects' frames.
//
// Choices of this class: the contact callbacks have no time-scale test (physics stands still
// while paused); the completion test is one find in the tag index, never a walk of the
// scene; the end of a contact with a bubble that has just been destroyed (its SoapDestroy
// already gone) touches no component of it; ending contacts count nothing.
#pragma once

#include <memory>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class Collider;
class DrapItem;

class ClearBubble : public Behaviour {
 public:
  Handle<GameObject> CurrentGr;     // this step's group, with a TweenManager
  Handle<GameObject> NextGr;        // the next step's group
  std::shared_ptr<Prefab> eff;      // finish effect, may be empty
  Handle<GameObject> TransformEff;  // where the finish effect goes
  Handle<DrapItem> Parent;          // the shower tool
  Handle<GameObject> Gr_watereff;   // water effect group shown at the finish
  bool Check = false;               // touched a bubble during this hold; arms the finish

  static void describe(Describe<ClearBubble>& d);

  // The finish (see above).
  void onUpdate() override;
  // Washes a bubble (see above).
  void onContactStay(Collider& other) override;
  // Stops washing a bubble.
  void onContactEnd(Collider& other) override;

  // The group switch, 1.1 s after the finish.
  void NextGroup();

 private:
  bool washedAway_ = false;  // a bubble vanished under the area; arms the finish too
  bool finished_ = false;    // the finish has run; nothing arms it again
};

}  // namespace ov
