/*
 * Gathers frame times into a reused array, judges it once per full window, and lowers the ceiling
 * along with the ratio so that a later density change cannot undo a step.
 */
#include "platform/web/canvas_budget.h"

#include <algorithm>

namespace ov {

CanvasBudget::CanvasBudget(double devicePixelRatio) {
  setDevicePixelRatio(devicePixelRatio);
}

void CanvasBudget::setDevicePixelRatio(double devicePixelRatio) {
  const double density = devicePixelRatio > 0 ? devicePixelRatio : 1;
  floor_ = std::min(kMinRatio, density);
  ratio_ = std::max(floor_, std::min(density, ceiling_));
  frames_ = 0;
  slowWindows_ = 0;
}

bool CanvasBudget::frame(double ms) {
  // Written as a negation so that NaN is refused too.
  if (!(ms >= 0) || ms > kIgnoreMs) return false;
  ms_[frames_] = ms;
  if (++frames_ < kWindow) return false;
  frames_ = 0;
  if (settling_) {
    settling_ = false;
    return false;
  }
  // A split is enough, no full sort: at a steady 20 ms the 54 kept frames sum to 1080 ms, exactly
  // 50 fps, so not slow.
  std::nth_element(ms_.begin(), ms_.begin() + (kWindow - kTrim), ms_.end());
  double kept = 0;
  for (int i = 0; i < kWindow - kTrim; ++i) kept += ms_[i];
  const double fps = kept > 0 ? (kWindow - kTrim) * 1000.0 / kept : 1e9;
  slowWindows_ = fps < kSlowFps ? slowWindows_ + 1 : 0;
  if (slowWindows_ < kSlowWindows || ratio_ <= floor_) return false;
  slowWindows_ = 0;
  ceiling_ = std::max(floor_, ratio_ * kStep);
  ratio_ = ceiling_;
  settling_ = true;
  return true;
}

}  // namespace ov
