// The steps of a level: the groups of one tool each, the popups between them, a choice of three,
// the success screen.
//
// ChooseHoa: one button of a three-way choice (three flowers). A click while the game runs
// spawns its effect, plays the click through "BG", shows its own group, hides the other two
// and marks itself chosen ("state" 1 on its own animator, 0 on the other two). The last tap
// wins; tapping the chosen one again only repeats the effect and the click. Nothing while
// the time scale is 0.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class Animator;

class ChooseHoa : public Behaviour {
 public:
  Handle<GameObject> mygr;                  // this choice's group
  std::vector<Handle<GameObject>> othergr;  // the other two choices' groups (entries 0, 1)
  std::vector<Handle<Animator>> OtherAni;   // the other two buttons' animators (entries 0, 1)
  std::shared_ptr<Prefab> eff;              // effect spawned on each tap, may be empty
  Handle<GameObject> TransformEff;          // where the effect is spawned

  static void describe(Describe<ChooseHoa>& d);

  // The choice (see above).
  void onClick() override;
};

}  // namespace ov
