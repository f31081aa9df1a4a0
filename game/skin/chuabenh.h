// The skin: the child squeezes pimples, fades the red marks they leave and fades freckles.
//
// Chuabenh: the red-mark step. It sits on the tool or on a part of it (the tool is Parent)
// whose trigger collider touches the marks "vetdo1" ... "vetdo5" on the face.
//
// Each physics step in which its collider keeps touching a mark (contact stay; the first
// overlapping step is a begin and changes nothing):
//   1. Check is set (the completion test is armed);
//   2. the mark's sprite alpha drops by 0.03 (red, green and blue unchanged);
//   3. at alpha 0.3 or below the mark's hint (Helps[i - 1] for "vetdo<i>") and the mark are
//      destroyed: from full opacity that is the 24th stay step.
// Every frame while the game runs: with Check set and no active object tagged "vetdo" left,
// the step finishes: the step-done sound, a copy of eff, the tool sent home (even from under
// the finger), Check cleared, NextGr after 1.1 s. NextGr wakes NextItem (Active, then its
// animator's "state" := 1) and destroys this behaviour's own object.
//
// Choices of this class: marks are known by name only, so any other collider is ignored and
// a scene with no mark never arms the test; a mark without a sprite renderer is armed on but
// never fades; a hint entry that is missing, empty or already destroyed is skipped. Two marks
// under the collider at once are each treated in the same step.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class ActiveToPlay;

class Chuabenh : public Behaviour {
 public:
  Handle<GameObject> Parent;              // the tool; carries the DrapItem
  std::shared_ptr<Prefab> eff;            // finish effect, copied where it stands; may be empty
  std::vector<Handle<GameObject>> Helps;  // hints of "vetdo1" ... "vetdo5"; entries may be gone
  Handle<ActiveToPlay> NextItem;          // woken after the step
  bool Check = false;                     // a mark has been touched; arms the completion test

  static void describe(Describe<Chuabenh>& d);

  // Fades a touched mark (steps 1 to 3 above).
  void onContactStay(Collider& other) override;
  // The completion test and the finish.
  void onUpdate() override;
  // By name, 1.1 s after the finish: wakes NextItem and destroys the own object.
  void NextGr();
};

}  // namespace ov
