// ShowHelps: hints shown while its object is held. Put on a tool (or a part of one) with a
// collider, it shows where the tool should go for as long as the finger stays down.
//
//   1. A press over its collider while the game runs: every non-empty entry of Helps is
//      activated.
//   2. The release of a touch that began over it, at any time scale: every non-empty entry
//      is deactivated.
//
// Choices of this class: a press at time scale 0 shows nothing, yet its release still
// hides, so no hint is left on screen by a pause; pointer callbacks come also when this
// behaviour is disabled, and it reacts to them all the same.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace ov {

class ShowHelps : public Behaviour {
 public:
  std::vector<Handle<GameObject>> Helps;  // the hints; empty entries are skipped

  static void describe(Describe<ShowHelps>& d);

  // Step 1.
  void onPress() override;
  // Step 2.
  void onRelease() override;

 private:
  void show(bool on);
};

}  // namespace ov
