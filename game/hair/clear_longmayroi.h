// The hair and brows: the child combs tangled hair smooth, plucks stray brow hairs and brushes
// sparkles on.
//
// ClearLongmayroi: plucks stray eyebrow hairs, one at a time, with a small effect for each.
// It sits on the tweezers (or a part of them); Parent is the tool that is sent home.
//
// Each contact that begins with an object named "Longmayroi" (every stray hair carries that
// name; any other contact is ignored):
//   1. EnableCheck is set, which arms the completion test;
//   2. a copy of effLongmayroi stands at the hair's world position, with no rotation;
//   3. the hair is destroyed.
// Every frame while the game runs, once EnableCheck is set and no active object named
// "Longmayroi" is left, the step finishes: the step-done sound through "BGScreen",
// EnableCheck cleared, a copy of Particles, the tool sent home (StopMove, then
// SetPosDefault(false)), Next called by name 1 s later.
// Next: NextItem.Active() when NextItem is set.
//
// Choices of this class: the test is armed only by a hair it plucked itself, so a step that
// starts with no hair (or whose hairs go another way) never finishes; clearing EnableCheck
// makes the finish run once. Hairs that are inactive do not count as left.
#pragma once

#include <memory>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class ActiveToPlay;
class Collider;
class DrapItem;

class ClearLongmayroi : public Behaviour {
 public:
  std::shared_ptr<Prefab> effLongmayroi;  // effect left where a hair was plucked
  Handle<ActiveToPlay> NextItem;          // woken by Next, may be empty
  Handle<DrapItem> Parent;                // the tool
  std::shared_ptr<Prefab> Particles;      // finish effect, copied where the template stands
  bool EnableCheck = false;               // a hair was plucked; arms the completion test

  static constexpr const char* kHair = "Longmayroi";  // the name of every stray hair
  static constexpr float kNextDelay = 1.0f;           // seconds from the finish to Next

  static void describe(Describe<ClearLongmayroi>& d);

  // Steps 1-3 above.
  void onContactBegin(Collider& other) override;
  // The completion test and the finish.
  void onUpdate() override;
  // Wakes NextItem, if set.
  void Next();
};

}  // namespace ov
