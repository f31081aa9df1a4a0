#include "platform/sdl/frame_pacer.h"

#include <SDL.h>

namespace ov {

FramePacer::FramePacer(bool vsync) : vsync_(vsync), frequency_(SDL_GetPerformanceFrequency()) {}

double FramePacer::now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) /
         static_cast<double>(frequency_);
}

float FramePacer::beginFrame() {
  const uint64_t t = SDL_GetPerformanceCounter();
  const double dt = started_ ? static_cast<double>(t - start_) / frequency_ : kPeriod;
  start_ = t;
  started_ = true;
  return static_cast<float>(dt);
}

void FramePacer::endFrame() {
  const double spent = now();
  if (vsync_) {
    fastFrames_ = spent < kImplausibleVsync ? fastFrames_ + 1 : 0;
    if (fastFrames_ >= kFastFramesToDoubt) vsync_ = false;
    return;
  }
  const double rest = kPeriod - spent;
  if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
}

}  // namespace ov
