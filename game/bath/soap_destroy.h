// SoapDestroy: a bubble on the character that shrinks while the shower washes it.
//
// The wash area (ClearBubble) sets IsDestroy at every physics step of its contact with the
// bubble and clears it when the contact ends. Every frame while the game runs and IsDestroy
// is set:
//   1. IsDestroy cleared (consumed: the next physics step sets it again if still washed);
//   2. local scale := (x - 0.01, y - 0.01, 1);
//   3. at an x scale of 0.6 or less the bubble object is destroyed.
//
// Choices of this class: the scale is computed in 32-bit floats, so a bubble of scale 1 is
// destroyed on its 41st washed frame (40 steps leave 0.6000004); a frame without a physics
// step (or with several) shrinks it once or not at all, never more; a bubble that leaves the
// wash area keeps the size it has reached.
#pragma once

#include "engine/core/world.h"

namespace ov {

class SoapDestroy : public Behaviour {
 public:
  static constexpr float kShrink = 0.01f;  // scale lost per washed frame
  static constexpr float kVanish = 0.6f;   // x scale at or below which the bubble goes

  bool IsDestroy = false;  // wash request, set by the wash area, consumed every frame

  static void describe(Describe<SoapDestroy>& d);

  // The shrink (see above).
  void onUpdate() override;
};

}  // namespace ov
