// The picture the window shows, kept from frame to frame in a render target of its own, so a
// frame draws only where it differs from the one before (frame_damage.h).
//
// update(frame) compares the frame's list with the last one drawn and draws only the damaged
// rectangles into the target (each with its backdrop, every picture that meets it and the
// adverts: scene_drawer.h's drawFrameArea); a frame that changed nothing draws nothing.
// present() then copies the target to the window (1:1, no blending) and presents it, but only
// when it changed since the last present or the window asked for its picture again
// (exposed()): a still frame presents nothing new, and the window keeps showing the last one.
// What is copied: where the driver tells the back buffer's age (window_buffer.h: it still holds
// the picture of that many presents ago), only the rectangles that changed since then (the
// damage of that many presents, kept for the last kHistory); otherwise the whole target.
//
// Where the driver can show rectangles of the back buffer without a swap (window_buffer.h's
// show(), with `partial`), the back buffer itself is the kept picture: no target is made, the
// damaged rectangles are drawn straight into it and present() shows just those, copying
// nothing else (the whole picture after a new size or an expose).
// A new output size makes a new target and draws it whole; so does invalidate() (a renderer
// that lost its targets).
//
// With `partial` false (the software renderer, whose stretched copies sample differently when
// clipped), any change draws the whole frame into the target; a still frame still draws
// nothing. When the renderer cannot make a target, every frame is drawn whole straight into
// the window and presented, as without a canvas.
//
// Costs: update is frameDamage plus drawFrameArea per damaged rectangle (the GPU fills only
// those pixels); present is one full-window copy when something changed, nothing otherwise.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/image.h"
#include "platform/sdl/scene_drawer.h"
#include "platform/sdl/window_buffer.h"

namespace ov {

class FrameCanvas {
 public:
  // Counts since the canvas was made.
  struct Stats {
    long long frames = 0;         // update() calls
    long long stillFrames = 0;    // ... that drew nothing
    long long presents = 0;       // presents made
    long long drawnPixels = 0;    // pixels of the damaged rectangles drawn
    long long drawnPictures = 0;  // pictures drawn into them
    long long copiedPixels = 0;   // pixels copied into the window's back buffer
  };
  static constexpr int kHistory = 4;

  FrameCanvas(SDL_Renderer* renderer, bool partial);
  ~FrameCanvas();
  FrameCanvas(const FrameCanvas&) = delete;
  FrameCanvas& operator=(const FrameCanvas&) = delete;

  // Brings the picture up to `frame` (whose last() it becomes).
  void update(const FrameList& frame);
  // Shows the picture in the window when it changed; true when it presented.
  bool present();
  // The first half of present(): brings the window's back buffer up to the picture (a test
  // reads it between the two); present() does it when it has not been done.
  void compose();
  // The window needs its picture again (an expose): the next present() presents.
  void exposed() {
    presentDue_ = true;
    pendingWhole_ = true;
  }
  // The next update() draws the whole frame.
  void invalidate() { last_.valid = false; }
  // True when the back buffer is the kept picture (no target; see above).
  bool keptInWindow() const { return keepInWindow_; }
  // The picture as the window shows it (after present) or will (before): the whole output.
  bool read(Image& out, std::string& err);

  const FrameList& last() const { return last_; }
  // The rectangles the last update() drew (the whole output on a first or full redraw).
  const std::vector<SDL_Rect>& lastDamage() const { return damage_; }
  const Stats& stats() const { return stats_; }

 private:
  bool makeTarget(int width, int height);

  SDL_Renderer* renderer_;
  bool partial_;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  bool noTargets_ = false;  // the renderer refused one: draw straight into the window
  FrameList last_;
  std::vector<SDL_Rect> damage_;
  bool presentDue_ = false;
  bool composed_ = false;                       // compose() ran since the last present
  std::vector<SDL_Rect> pending_;               // changed since the last present
  bool pendingWhole_ = true;                    // ... everything (a new target)
  std::vector<std::vector<SDL_Rect>> history_;  // what each recent present changed, oldest first
  std::unique_ptr<WindowBuffer> window_;
  bool keepInWindow_ = false;
  int windowW_ = 0, windowH_ = 0;  // the back buffer's size when it is the kept picture
  Stats stats_;
};

}  // namespace ov
