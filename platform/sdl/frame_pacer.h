// Frame timing of the desktop loop: the real time between frames, and a cap at the display's
// rate whatever vsync reports.
//
// Frames are due on a fixed schedule, one period apart (1 / the display's refresh rate, 60 a
// second when the display does not say). After present, endFrame() sleeps (SDL_Delay, no busy
// loop) until the next frame is due when it is more than half a millisecond early, so the loop
// never presents more frames than the display shows: a driver whose vsync works lets the
// present wait and the sleep is then nothing; one that claims vsync and does not wait
// (offscreen and software rendering, or a virtual display that shows a few frames more than
// its rate) is held at the rate all the same. A loop that falls more than a period behind
// starts the schedule afresh instead of rushing to catch up.
//
// pacedByVsync() reports whether vsync seems to hold the loop: it is given by the renderer
// and taken back when ten frames in a row take under 4 ms before their sleep.
#pragma once

#include <cstdint>

namespace ov {

class FramePacer {
 public:
  static constexpr double kPeriod = 1.0 / 60;  // without a refresh rate from the display
  static constexpr double kImplausibleVsync = 0.004;
  static constexpr int kFastFramesToDoubt = 10;

  // `refreshRate`: frames a second the display shows (0 or less: unknown, 60).
  explicit FramePacer(bool vsync, int refreshRate = 0);
  // The start of a frame: seconds since the previous start (one period the first time).
  float beginFrame();
  // The end of a frame (after present): sleeps until the next frame is due.
  void endFrame();
  bool pacedByVsync() const { return vsync_; }
  double period() const { return period_; }

 private:
  double seconds(uint64_t from, uint64_t to) const;

  bool vsync_;
  double period_;
  int fastFrames_ = 0;
  uint64_t frequency_;
  uint64_t start_ = 0;  // the current frame's start
  uint64_t due_ = 0;    // when the next frame is due
  bool started_ = false;
};

}  // namespace ov
