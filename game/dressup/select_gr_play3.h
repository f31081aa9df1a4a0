// SelectGr_Play3: a panel button of the dress-up level. A click while the game runs (time
// scale not 0) plays the click through "BG" and activates its panel's object; it does not
// slide the panel (MoveEff.MoveToTarget is the scene data's to call). Nothing while paused.
#pragma once

#include "engine/core/world.h"

namespace ov {

class MoveEff;

class SelectGr_Play3 : public Behaviour {
 public:
  Handle<MoveEff> mypanel;  // the panel to show, may be empty

  static void describe(Describe<SelectGr_Play3>& d);

  // The click (see above).
  void onClick() override;
};

}  // namespace ov
