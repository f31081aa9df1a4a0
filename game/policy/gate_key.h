// Policy: the privacy button and notices a parent reads, the terms popups and the grown-up gate.
//
// GateKey: one key of the grown-up gate's keypad (ParentalGate). On the press of a touch over
// its collider (no time-scale test: the gate works over the paused quit dialog) it hands
// `digit` to the ParentalGate of its parent chain; a digit outside 0..9 is the gate's cancel.
#pragma once

#include "engine/core/world.h"

namespace ov {

class GateKey : public Behaviour {
 public:
  int digit = 0;  // 0..9, or -1 for cancel

  static void describe(Describe<GateKey>& d);
  void onPress() override;
};

}  // namespace ov
