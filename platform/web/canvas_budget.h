// How many canvas pixels the game draws per CSS pixel of the page.
//
// A phone's screen has 2 to 3.5 device pixels per CSS pixel; drawing every one of them costs
// the GPU (or the browser's software GPU) 4 to 12 times the pixels of a plain 1x canvas, and
// the browser composites the canvas at the screen's density anyway. So the canvas starts at the
// screen's density but at most kMaxRatio, and while the frames come too slowly it steps down:
// after kSlowWindows windows of kWindow counted frames in a row below kSlowFps, the ratio
// is multiplied by kStep (never below kMinRatio, or the screen's own density when that is
// lower), and the window after a step is not judged (the new size settles). A window's rate
// leaves out its kTrim slowest frames, so a few stalls (a picture decoded, the browser busy
// elsewhere) do not count as a slow screen while a steady 45 frames a second does. It never
// steps back up in a run: a device that could not hold the frame rate at a size is not asked
// again. A frame longer than kIgnoreMs (a scene load, a tab coming back) is not counted.
//
// Pure logic: the caller measures the time between frames and sizes the canvas. Costs: O(1)
// a frame, O(kWindow) once a window.
#pragma once

#include <array>

namespace ov {

class CanvasBudget {
 public:
  static constexpr double kMaxRatio = 2;
  static constexpr double kMinRatio = 1;
  static constexpr double kStep = 0.8;
  static constexpr int kWindow = 60;
  static constexpr int kTrim = 6;
  static constexpr int kSlowWindows = 2;
  static constexpr double kSlowFps = 50;
  static constexpr double kIgnoreMs = 250;

  // `devicePixelRatio`: the screen's device pixels per CSS pixel (non-positive counts as 1).
  explicit CanvasBudget(double devicePixelRatio);

  // Canvas pixels per CSS pixel now.
  double ratio() const { return ratio_; }
  // Counts one frame that came `ms` milliseconds after the previous one; true when the ratio
  // changed.
  bool frame(double ms);
  // The screen's density changed (the window moved to another screen): start again from it,
  // within what this run already found too slow.
  void setDevicePixelRatio(double devicePixelRatio);

 private:
  double floor_ = kMinRatio;    // the lowest ratio steps may reach
  double ceiling_ = kMaxRatio;  // the highest ratio allowed (lowered by each step)
  double ratio_ = 1;
  std::array<double, kWindow> ms_{};  // the window's frame times
  int frames_ = 0;                    // frames counted in this window
  int slowWindows_ = 0;               // slow windows in a row
  bool settling_ = false;             // the window after a step is not judged
};

}  // namespace ov
