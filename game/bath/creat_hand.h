// CreatHand: one soap choice button of the bath step. A click while the game runs:
//   1. MyHelp hidden (when set);
//   2. the click through "BG";
//   3. the soap (Hand) activated and woken (its ActiveToPlay.Active());
//   4. the soap kind chosen: Hand's CreatBot.SetIndex(index);
//   5. this button marked chosen: "state" 1 on its own animator, 0 on every OtherAni.
// No latch: every click does it all again, so the kind can change at any time; a click on an
// awake soap re-wakes it (hint, collider, wake-up sound) and changes only the kind. Nothing
// while the time scale is 0. Missing pieces (no ActiveToPlay or CreatBot on Hand, an empty
// OtherAni entry, no own animator) are skipped.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace ov {

class Animator;

class CreatHand : public Behaviour {
 public:
  Handle<GameObject> Hand;                 // the soap tool (ActiveToPlay and CreatBot)
  int index = 0;                           // the soap kind this button chooses
  std::vector<Handle<Animator>> OtherAni;  // the other buttons' animators; all are used
  Handle<GameObject> MyHelp;               // hint on this button, may be empty

  static void describe(Describe<CreatHand>& d);

  // The choice (see above).
  void onClick() override;
};

}  // namespace ov
