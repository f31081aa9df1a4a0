// Hints and small effects: what shows while a tool is held, curtains that open, effects that end by
// themselves.
//
// MayMove: slides two scene objects apart before its first frame, May1 to the left and May2
// to the right (a pair of curtains opening, say).
//
// Before its first frame: two tweens start together, each of the world position over 3 s
// (ease-out quadratic, no end call): May1 to (-5, 0, 0) and May2 to (5, 0, 0). A missing
// object is skipped. Nothing more afterwards; the tweens run on game time, so a pause holds
// them.
#pragma once

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace ov {

class MayMove : public Behaviour {
 public:
  Handle<GameObject> May1;  // slides to the left
  Handle<GameObject> May2;  // slides to the right

  static constexpr Vec3 kLeft{-5, 0, 0};  // where May1 ends
  static constexpr Vec3 kRight{5, 0, 0};  // where May2 ends
  static constexpr float kTime = 3.0f;    // seconds of each slide

  static void describe(Describe<MayMove>& d);

  // Starts both slides.
  void onStart() override;
};

}  // namespace ov
