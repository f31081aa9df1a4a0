// CreatEffLongmay: the sparkle brush over the eyebrows. It sits on a part of the brush with
// its own trigger collider (Parent is the brush, which carries the DrapItem); brushing
// removes the unruly brow hairs and leaves sparkles over the brow.
//
//   1. A contact begins with an object named "Longmayroi" while the game runs: the hair is
//      destroyed.
//   2. Every physics step in which the part still touches an object tagged "longmay" (the
//      brow area; contact stay), while the game runs and Creat is clear: Creat is set,
//      ActiveCreat is called by name 1 s later (it clears Creat), and a copy of effParticles
//      stands at this object's position with no rotation. So at most one sparkle a second.
//   3. Every frame while the game runs, as soon as no active object named "Longmayroi" is
//      left (nothing has to arm it), the step finishes: the step-done sound through
//      "BGScreen", the brush sent home (StopMove, then SetPosDefault(false)), a copy of eff,
//      NextItem.Active(), and this object destroyed.
//   4. The pointer is released after a press on this object's own collider while that
//      collider is enabled (also when this behaviour is disabled): the same finish without
//      the sound.
//
// Choices of this class: a step that starts with no hair left finishes in its first frame;
// the release path is ignored while the time scale is 0, since NextItem.Active() does
// nothing then and the destroyed part could never wake the next step; the finish runs once,
// because this object is gone after it.
#pragma once

#include <memory>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class ActiveToPlay;
class Collider;

class CreatEffLongmay : public Behaviour {
 public:
  std::shared_ptr<Prefab> effParticles;  // sparkle, made at this object's position
  Handle<ActiveToPlay> NextItem;         // woken by the finish
  std::shared_ptr<Prefab> eff;           // finish effect, copied where the template stands
  Handle<GameObject> Parent;             // the brush; carries the DrapItem
  bool Creat = false;                    // a sparkle was made less than 1 s ago

  static constexpr const char* kHair = "Longmayroi";  // the name of every brow hair
  static constexpr const char* kBrow = "longmay";     // the tag of the brow area
  static constexpr float kSparklePause = 1.0f;        // seconds between two sparkles

  static void describe(Describe<CreatEffLongmay>& d);

  // Step 1.
  void onContactBegin(Collider& other) override;
  // Step 2.
  void onContactStay(Collider& other) override;
  // Step 3.
  void onUpdate() override;
  // Step 4.
  void onRelease() override;
  // By name, 1 s after a sparkle: clears Creat.
  void ActiveCreat();

 private:
  void finish(bool withSound);
};

}  // namespace ov
