// MoveEff: a sliding panel of the dress-up level, between its hidden place (Target_Begin)
// and its shown place (Target_End).
//
//   MoveToTarget(): a 1 s ease-out glide of the world position to where Target_End is at
//     that moment; then MoveBack() on every entry of Panels_other, so they all leave at the
//     same time, each over 1 s;
//   MoveBack(): a 1 s ease-out glide of the world position to Target_Begin;
//   CloseGr(): the panel put at Target_Begin at once.
// All three are called by name from the scene data (MoveBack also by other panels) and run
// at any time scale; their glides wait while the game is paused.
//
// Choices of this class: a new glide or CloseGr replaces one still under way (it stops
// where it is and the new one starts from there), so the last call decides where the panel
// ends; a missing target leaves the panel where it is.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace ov {

class MoveEff : public Behaviour {
 public:
  static constexpr float kTime = 1.0f;  // seconds of a glide

  Handle<GameObject> Target_End;              // the shown place
  Handle<GameObject> Target_Begin;            // the hidden place
  std::vector<Handle<MoveEff>> Panels_other;  // sent back when this one is shown

  static void describe(Describe<MoveEff>& d);

  void MoveToTarget();
  void MoveBack();
  void CloseGr();

 private:
  void glideTo(GameObject* target);

  TweenId glide_ = 0;  // the running glide, 0 when none
};

}  // namespace ov
