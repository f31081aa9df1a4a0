// TweenManager: slides its object (a step group of a level) to a place set in the scene data,
// or back to where it was created, in 1 s of ease-out, and optionally destroys it on arrival.
#pragma once

#include "engine/core/world.h"

namespace ov {

class TweenManager : public Behaviour {
 public:
  Vec3 posNew;           // target local position of MoveToNewPosition (the parking place)
  Vec3 posDf;            // world position at creation
  bool destroy = false;  // destroy the object when the running move ends; set by each move

  static void describe(Describe<TweenManager>& d);

  // Records posDf.
  void onCreate() override;

  // destroy := des; glides the local position to posNew in 1 s, then Kill().
  void MoveToNewPosition(bool des);
  // destroy := des; glides the local position to posDf in 1 s, then Kill(). posDf is a world
  // position: for an object at the scene root the two coincide.
  void MoveToPositionDefault(bool des);
  // End of a move: destroys the object (with its children) when `destroy` is set.
  void Kill();
  // Puts the object at world position posDf at once.
  void SetPositionDefault();

 private:
  void moveTo(Vec3 local, bool des);
};

}  // namespace ov
