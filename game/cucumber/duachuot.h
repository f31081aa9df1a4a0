// Duachuot: the hand-held cucumber slice. Woken by the cucumber source (creatDuachuot), it
// follows the pointer; touching an eye target lays a slice on that eye and sends the hand-held
// one home to sleep; when both eyes are covered the firework plays and 3 s later the eye
// slices go, the group slides away and the next group comes.
//
// Once when created: positionDefaultToUse := the slice's world position (its home).
// Every frame while the game runs and the slice's own collider is enabled (awake):
//   1. the pointer in world units;
//   2. on the slice: HelpBegin hidden, HelpEnd1 and HelpEnd2 shown;
//   3. the slice moved to the pointer's x and y, its own z kept: an awake slice follows the
//      pointer pressed or not.
// Release of a touch that began over the slice (no pause test), while awake: home at once,
// the eye hints hidden and, unless both eyes are covered, HelpBegin shown and the collider
// off (asleep until the source is pressed again).
// Contact begin while the game runs:
//   1. with Target1 itself: Target1 off, the sprite renderer of Target1's object on (the slice
//      lies on that eye), home at once, own collider off, HelpEnd1 destroyed, FinishAction1;
//   2. else with Target2 itself: the same for eye 2;
//   3. any other collider: ignored;
//   4. FinishItem; then the eye hints that still exist hidden.
// FinishItem (nothing while the time scale is 0): both eyes covered: the collider of `box`
// removed, the step-done sound, a firework copy at the template's own position, NextGroup by
// name in 3 s; otherwise HelpBegin shown and the collider off.
// NextGroup (nothing while the time scale is 0): the eye target objects destroyed, the group
// switch from CurrentGr to NextGr, the slice object destroyed.
//
// An eye accepts the slice once: its collider is off once covered, so no contact comes again.
#pragma once

#include <memory>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class Collider;

class Duachuot : public Behaviour {
 public:
  Handle<GameObject> HelpBegin;      // hint while the slice waits for the source, may be empty
  Handle<GameObject> HelpEnd1;       // hint at eye 1 while the pointer is on the slice
  Handle<GameObject> HelpEnd2;       // hint at eye 2, likewise
  Vec3 positionDefaultToUse;         // home: the world position at creation
  Handle<Collider> Target1;          // eye 1; its object's renderer is the slice lying there
  Handle<Collider> Target2;          // eye 2
  bool FinishAction1 = false;        // eye 1 covered
  bool FinishAction2 = false;        // eye 2 covered
  std::shared_ptr<Prefab> firework;  // spawned when both eyes are covered
  Handle<GameObject> CurrentGr;      // this step's group, with a TweenManager
  Handle<GameObject> NextGr;         // the next group
  Handle<Collider> box;              // removed when both eyes are covered

  static void describe(Describe<Duachuot>& d);

  void onCreate() override;
  void onUpdate() override;
  void onRelease() override;
  void onContactBegin(Collider& other) override;

  void FinishItem();
  void NextGroup();

 private:
  Collider* collider() const;
  bool awake() const;
  void goHome();
  void cover(Collider& target, const Handle<GameObject>& hint, bool& done);
};

}  // namespace ov
