// Frame time and game time.
#pragma once

namespace ov {

struct Time {
  // Longest real frame the engine will account for; a longer stall counts as this.
  static constexpr float kMaxFrame = 0.1f;

  float timeScale = 1;  // global time scale; 0 pauses game time
  float realDelta = 0;  // this frame's real time, clamped to kMaxFrame
  float delta = 0;      // this frame's game time: realDelta * timeScale
  double time = 0;      // game time since start
  double realTime = 0;  // real time since start
  long frame = 0;       // frames begun
};

}  // namespace ov
