// The frame cap: a loop that presents at once (a driver that claims vsync and does not wait)
// is still held at the display's rate, and one that falls behind is not rushed afterwards.
#include "platform/sdl/frame_pacer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace ov {
namespace {

double secondsSince(Uint64 start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

TEST(FramePacer, HoldsALoopAtTheDisplaysRateWhateverVsyncReports) {
  struct Case {
    const char* what;
    bool vsync;
    int hz;
    double period;
  };
  const Case cases[] = {
      {"claims vsync, 100 Hz display", true, 100, 0.01},
      {"no vsync, rate unknown", false, 0, 1.0 / 60},
  };
  for (const Case& c : cases) {
    FramePacer pacer(c.vsync, c.hz);
    EXPECT_DOUBLE_EQ(pacer.period(), c.period) << c.what;
    constexpr int kFrames = 12;
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int i = 0; i < kFrames; ++i) {
      pacer.beginFrame();
      pacer.endFrame();
    }
    // Lower bound only: the sleeps may run long on a busy machine, never short.
    EXPECT_GE(secondsSince(start), (kFrames - 1) * c.period) << c.what;
    EXPECT_FALSE(pacer.pacedByVsync()) << c.what << ": instant presents are not vsync";
  }
}

TEST(FramePacer, AFrameFarBehindStartsTheScheduleAfresh) {
  FramePacer pacer(false, 100);
  pacer.beginFrame();
  SDL_Delay(100);  // ten periods late
  pacer.endFrame();
  // Catching up would run the next frames without sleeping; afresh, each one waits a period.
  const Uint64 start = SDL_GetPerformanceCounter();
  for (int i = 0; i < 3; ++i) {
    pacer.beginFrame();
    pacer.endFrame();
  }
  EXPECT_GE(secondsSince(start), 2 * 0.01);
}

}  // namespace
}  // namespace ov
