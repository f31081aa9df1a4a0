/*
 * Measures the time between beginFrame() calls and, in endFrame(), sleeps against a schedule kept
 * in performance counter ticks that the first beginFrame() starts.
 */
#include "platform/sdl/frame_pacer.h"

#include <SDL.h>

namespace ov {

FramePacer::FramePacer(bool vsync, int refreshRate)
    : vsync_(vsync),
      period_(refreshRate > 0 ? 1.0 / refreshRate : kPeriod),
      frequency_(SDL_GetPerformanceFrequency()) {}

double FramePacer::seconds(uint64_t from, uint64_t to) const {
  return to > from ? static_cast<double>(to - from) / static_cast<double>(frequency_)
                   : -static_cast<double>(from - to) / static_cast<double>(frequency_);
}

float FramePacer::beginFrame() {
  const uint64_t t = SDL_GetPerformanceCounter();
  const double dt = started_ ? seconds(start_, t) : period_;
  if (!started_) due_ = t;
  start_ = t;
  started_ = true;
  return static_cast<float>(dt);
}

void FramePacer::endFrame() {
  const uint64_t now = SDL_GetPerformanceCounter();
  if (vsync_) {
    fastFrames_ = seconds(start_, now) < kImplausibleVsync ? fastFrames_ + 1 : 0;
    if (fastFrames_ >= kFastFramesToDoubt) vsync_ = false;
  }
  // Counts from the previous due time rather than from now, so small oversleeps do not add up.
  due_ += static_cast<uint64_t>(period_ * static_cast<double>(frequency_));
  const double early = seconds(now, due_);
  if (early < -period_) {
    due_ = now;  // far behind: start afresh
  } else if (early > 0.0005) {
    // The cast drops the fraction: 5.7 ms early sleeps 5 ms, never past the due time by rounding.
    SDL_Delay(static_cast<Uint32>(early * 1000));
  }
}

}  // namespace ov
