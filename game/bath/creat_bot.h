// CreatBot: the soap of the bath step. Wherever its collider begins a contact with a bubble
// point (an object named "BotPos"), it leaves a bubble of the current soap kind; when exactly
// 26 bubbles stand on the character, the soap step ends and the shower wakes.
//
// When a contact begins with another collider:
//   1. unless the other object is named "BotPos", nothing;
//   2. the bubble at that point's world position is looked up (GetBubbleInPos);
//   3. none: a copy of boteff[indexBot] is made there at the scene root, no rotation, named
//      "bubble" + indexBot and tagged "bubbleTag";
//   4. one of another kind (another name): it is destroyed and nothing is made; the soap has
//      to leave the point and touch it again;
//   5. one of the current kind: nothing.
// Every frame while the game runs and the step has not ended (CreatEff clear):
//   1. the active objects tagged "bubbleTag", of every kind, are counted; unless exactly 26,
//      nothing more;
//   2. the step-done sound, CreatEff set, a copy of `eff` at its own place;
//   3. the shower woken (Voisen.Active());
//   4. the soap sent home inert (StopMove, SetPosDefault(false)) with its hints Help1, Help2
//      and ActiveToPlay.Help forgotten, so none shows again; then the soap object hidden (its
//      glide home runs while hidden) and FinishHelp set.
// On the release of a touch that began over the soap, once FinishHelp is set: sent home and
// hidden again (a soap choice button may have shown it after the step ended).
//
// Choices of this class: the lookup walks the tag index of "bubbleTag" (the bubbles only,
// never the whole scene), first match in scene order, positions equal when their squared
// distance is below 1e-10; bubbles are made at the root so that they stay on the character
// when the step group slides away; an indexBot outside boteff (bad scene data) makes no
// bubble and logs "CreatBot: no bubble template <n>" instead of failing.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class ActiveToPlay;
class Collider;

class CreatBot : public Behaviour {
 public:
  static constexpr size_t kBubbles = 26;  // bubbles that end the soap step

  int indexBot = 0;                             // the soap kind: an index into boteff
  std::vector<std::shared_ptr<Prefab>> boteff;  // the bubble template of each kind
  std::shared_ptr<Prefab> eff;                  // spawned once when the step ends
  bool FinishHelp = false;                      // the step has ended; releases hide the soap
  Handle<ActiveToPlay> Voisen;                  // the shower, woken when the step ends
  bool CreatEff = false;                        // latch: the end of the step has run

  static void describe(Describe<CreatBot>& d);

  // The end of the step (see above).
  void onUpdate() override;
  // Hides the soap again once the step has ended.
  void onRelease() override;
  // Bubble placement (see above).
  void onContactBegin(Collider& other) override;

  // indexBot := index. Called by the soap choice buttons.
  void SetIndex(int index);

 private:
  // The bubble standing at `pos`, or nullptr. O(b) for b bubbles, no allocation beyond the
  // tag index's list.
  GameObject* GetBubbleInPos(Vec3 pos) const;
  void finishStep();
  void hideSoap();
};

}  // namespace ov
