// What the window system lets a frame do with the window's back buffer, beyond a whole swap.
//
// Two things, each read through the current OpenGL context's window system and used only when
// its driver lists the extension (asking without it would be an error of the window system):
//   - age(): how old the back buffer is after a swap, what it still holds of earlier frames
//     (1: the last frame presented; 2: the one before; 0: nothing to rely on):
//     GLX_EXT_buffer_age (X11) or EGL_EXT_buffer_age (EGL). A frame then copies into it only
//     what changed since (frame_canvas.h), not the whole picture.
//   - show(rects): copies rectangles of the back buffer to the window without a swap, so the
//     back buffer keeps the picture from frame to frame and is the only one drawn into:
//     GLX_MESA_copy_sub_buffer (X11, Mesa's drivers, the software one included).
// Any other renderer, or a driver with neither, gets nullptr: the front end copies its whole
// picture into the back buffer and swaps, as it would without this.
//
// Costs: forRenderer looks the calls up once; age() is one query of the window system, show()
// one copy per rectangle (and a flush of the renderer's queued drawing first).
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace ov {

class WindowBuffer {
 public:
  // For the window of `renderer`'s current OpenGL context; nullptr when neither is there.
  static std::unique_ptr<WindowBuffer> forRenderer(SDL_Renderer* renderer);
  virtual ~WindowBuffer() = default;
  // The back buffer's age now (0: unknown).
  virtual int age() { return 0; }
  // Whether show() works.
  virtual bool showsRegions() const { return false; }
  // Shows these rectangles (window pixels, y down, of a window `height` pixels high) of the
  // back buffer in the window. The renderer's queued drawing is flushed first.
  virtual void show(SDL_Renderer*, const std::vector<SDL_Rect>&, int /*height*/) {}
};

}  // namespace ov
