// Helpers of the front end's tests: SDL drivers that need no display or sound card, and
// reading pixels back.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/image.h"

namespace ov::test {

// Makes the next SDL start use `video` (dummy: software rendering; offscreen: OpenGL) and the
// dummy audio driver, whatever the environment says.
inline void useDrivers(const char* video) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, video, SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

// The video drivers a window test runs under: the software renderer (dummy) always, OpenGL
// (offscreen) too with OVELSPIRE_TEST_OFFSCREEN=1. OpenGL drivers leave allocations behind
// that LeakSanitizer reports, so CTest runs the OpenGL cases as a test of their own with leak
// detection off (CMakeLists.txt).
inline std::vector<const char*> windowDrivers() {
  const char* gl = std::getenv("OVELSPIRE_TEST_OFFSCREEN");
  if (gl && std::string(gl) == "1") return {"dummy", "offscreen"};
  return {"dummy"};
}

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

inline Rgba pixelAt(const Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {-1, -1, -1, -1};
  const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

inline bool near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::string text(Rgba c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace ov::test
