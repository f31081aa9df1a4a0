// DrapItem: a tool of a level that the finger picks up, drags above the scene and lets go,
// after which it glides home.
//
// Every frame while the game runs (nothing at all while the time scale is 0, so a release
// then is not seen):
//   1. the pointer went down inside the tool's own collider (a disabled one contains
//      nothing): Help1 off, Help2 on, the click through "BG", with SetStateAnimationWhenDrap
//      "state" := StateAnimationWhenDrap; for typeAction Drap also Shadow off, `moving` set,
//      and the sorting orders of the tool and of its OJChild objects raised by layerDrap.
//      Every tool whose collider holds the point reacts, so overlapping tools are picked up
//      together. A tool of any other type reacts but never moves;
//   2. while `moving`: the tool's centre is put on the finger (its own z kept);
//   3. the pointer went up while `moving`: `moving` cleared, RestorePosition().
//
// Two ways home, both a 1 s ease-out glide of the local position to positionDefaultToUse:
// after a release (RestorePosition: collider off until FinishBack 1 s later restores hints,
// animation, shadow and sorting orders) and at the end of a step (StopMove then
// SetPosDefault(false): the tool stays inert until something enables its collider again).
//
// Choices of this class: the OJChild orders are lowered only after a raise that has not
// been undone yet, so a return that follows no pickup, or a second one, leaves them where
// they are; StopMove drops a pending FinishBack, so a tool stopped while returning from a
// release stays inert and keeps its hints down; a pickup ends a glide home still under way,
// so the tool follows the finger at once.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace ov {

class Animator;
class Collider;
class SpriteRenderer;

class DrapItem : public Behaviour {
 public:
  enum class TypeAction : int32_t { Drap = 0 };

  TypeAction typeAction = TypeAction::Drap;  // Drap moves; any other value only reacts
  int StateAniDefault = 0;                   // "state" once back home
  Handle<GameObject> Help1;                  // hint while waiting, may be empty
  Handle<GameObject> Help2;                  // hint while dragged, may be empty
  bool SetStateAnimationWhenDrap = false;    // whether pickup and return drive the animator
  int StateAnimationWhenDrap = 0;            // "state" at pickup
  Handle<Animator> animator;                 // the object's own animator, taken at creation
  Vec3 positionDefault;                      // world position at creation; recorded only
  Vec3 positionDefaultToUse;                 // home, in the parent's coordinates
  int layerDrap = 0;                         // sorting-order offset while dragged
  int layerDefault = 0;                      // own sorting order at creation
  std::vector<Handle<GameObject>> OJChild;   // more sprites whose order follows the tool
  Handle<GameObject> Shadow;                 // hidden while dragged, may be empty
  bool moving = false;                       // follows the pointer

  static void describe(Describe<DrapItem>& d);

  // Takes the animator, records positionDefault and, with a renderer, layerDefault.
  void onCreate() override;
  // Pickup, follow and release (see above).
  void onUpdate() override;

  // The return after a release: RestorePostionToUse(), then the collider off.
  void RestorePosition();
  // Glides home in 1 s; FinishBack is called by name 1 s later.
  void RestorePostionToUse();
  // End of a return: collider on; unless `moving` again, Shadow on, BackupHelp(),
  // BackupLayer().
  void FinishBack();
  // For typeAction Drap only: Help1 on, Help2 off and, with SetStateAnimationWhenDrap,
  // "state" := StateAniDefault.
  void BackupHelp();
  // Own sorting order := layerDefault; OJChild orders lowered by layerDrap (after a raise).
  void BackupLayer();
  // The return at the end of a step: BackupLayer(), the glide home (no end call), the
  // collider on when `activeCollider`, Shadow on. Hints and animator stay as they are.
  void SetPosDefault(bool activeCollider);
  // Ends a drag at once: collider off, `moving` cleared, Help2 off; a pending FinishBack is
  // dropped.
  void StopMove();

 private:
  Collider* collider() const;
  SpriteRenderer* renderer() const;
  void pickUp();
  void glideHome();
  void raiseLayer();

  bool raised_ = false;  // the OJChild orders carry layerDrap
  TweenId glide_ = 0;    // the running glide home, 0 when none
};

}  // namespace ov
