// What the platform reports of its input once a frame.
#pragma once

#include "engine/core/math.h"

namespace ov {

// The primary pointer (left mouse button or the first finger) and the back key.
struct InputState {
  Vec3 pointerScreen;        // pixels from the top-left of the game's view
  bool pointerDown = false;  // went down this frame
  bool pointerUp = false;    // went up this frame
  bool pointerHeld = false;  // is down now
  bool backDown = false;     // the back key went down this frame
};

}  // namespace ov
