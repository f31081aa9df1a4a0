// Frame timing of the desktop loop: the real time between frames, and a wait when vsync does
// not hold the loop back.
//
// With vsync the present call waits for the display and the pacer only measures. Some
// drivers claim vsync and do not wait (offscreen and software rendering): when ten frames in
// a row take under 4 ms, the pacer takes vsync as absent. Without it, wait() sleeps
// (SDL_Delay, no busy loop) until 1/60 s after the frame began.
#pragma once

#include <cstdint>

namespace ov {

class FramePacer {
 public:
  static constexpr double kPeriod = 1.0 / 60;
  static constexpr double kImplausibleVsync = 0.004;
  static constexpr int kFastFramesToDoubt = 10;

  explicit FramePacer(bool vsync);
  // The start of a frame: seconds since the previous start (kPeriod the first time).
  float beginFrame();
  // The end of a frame (after present).
  void endFrame();
  bool pacedByVsync() const { return vsync_; }

 private:
  double now() const;

  bool vsync_;
  int fastFrames_ = 0;
  uint64_t frequency_;
  uint64_t start_ = 0;
  bool started_ = false;
};

}  // namespace ov
