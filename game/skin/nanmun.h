// Nanmun: the pimple step. It sits on the squeezer or on its tip (the tool is Parent), whose
// trigger collider touches the pimples "vetbenh1" ... "vetbenh5" on the face, and turns each
// into a red mark for the next step.
//
// Each physics step in which its collider keeps touching a pimple, while the game runs:
//   1. the pimple's sprite becomes img_vetdo;
//   2. its hint (Helps[i - 1] for "vetbenh<i>") is destroyed when it still exists, and the
//      pimple is renamed "vetdo<i>" and tagged "vetdo", so it counts as a red mark and further
//      contact with it is ignored: one conversion per pimple;
//   3. Check is set (the completion test is armed).
// Every frame while the game runs: with Check set and no active object tagged "vetbenh" left,
// the step finishes: the step-done sound, a copy of eff, the tool sent home (even from under
// the finger), Check cleared, NextGr after 1.1 s. NextGr is the group switch: CurrentGR slides
// to its parking place and is destroyed, NextGR is activated.
//
// Choices of this class: the rename and retag happen even when the pimple's hint is already
// gone (a missing hint would otherwise leave a pimple that can never be squeezed and a step
// that never ends); a pimple without a sprite renderer is still converted. The pimples, and so
// the red marks they become, belong on the face, not in CurrentGR, which is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace ov {

class Nanmun : public Behaviour {
 public:
  Handle<GameObject> Parent;              // the tool; carries the DrapItem
  std::shared_ptr<Prefab> eff;            // finish effect, copied where it stands; may be empty
  std::vector<Handle<GameObject>> Helps;  // hints of "vetbenh1" ... "vetbenh5"
  std::shared_ptr<Sprite> img_vetdo;      // the red mark a squeezed pimple shows
  Handle<GameObject> CurrentGR;           // this step's group; carries a TweenManager
  Handle<GameObject> NextGR;              // the next step's group
  bool Check = false;                     // a pimple has been touched; arms the completion test

  static void describe(Describe<Nanmun>& d);

  // Converts a touched pimple (steps 1 to 3 above).
  void onContactStay(Collider& other) override;
  // The completion test and the finish.
  void onUpdate() override;
  // By name, 1.1 s after the finish: the group switch.
  void NextGr();
};

}  // namespace ov
