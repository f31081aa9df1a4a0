// The desktop window: SDL's video, a portrait window that keeps the camera's aspect, drawing,
// the pointer and keys, and sound.
//
// open() starts SDL's video and events, opens the window (resizable, high-density aware: it
// draws at the drawable size, so a 2x screen gets twice the pixels) with an accelerated,
// vsynced renderer, or the software renderer when there is no accelerated one; the sound
// device (none: silence) opens right after the first present, which does not wait for it. One frame
// is
//     pollEvents();  world.frame(dt);  mix();  draw();  present();
// (frame() does all of it). Where the window's shape differs from the camera's aspect, the
// bars beside the view take the colour of the scene's background edge, or black without a
// background over the whole view (scene_drawer.h); the sprites are drawn clipped to the view, and
// the test ad network's adverts go over them (ad_overlay.h).
//
// Drawing keeps the window's picture in a target of its own and draws only what changed
// since the last frame; a frame where nothing changed draws and presents nothing
// (frame_canvas.h). Pictures are drawn cut to their visible texels (scene_drawer.h), except
// with the software renderer.
//
// Events: closing the window ends the run (pollEvents returns false), F11 toggles full
// screen (and back: the window gets its earlier size and the renderer a viewport of the whole
// window again, whatever the video driver did), Escape and AC_BACK are the back key, the primary
// pointer is routed through the adverts and the letterbox into world.input() (pointer_input.h).
//
// With OVELSPIRE_REPORT_PRESENT=1 in the environment, the first present prints "presented" on
// stdout (bench_floor_compare times the start of the game by it).
//
// One FrontEnd at a time per process (SDL's video is one per process); it quits SDL when it
// goes. Costs: a frame is the draw (scene_drawer.h) plus SDL's present.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/image.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/frame_canvas.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/scene_drawer.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/viewport.h"

namespace ov {

class World;

// False when SDL fell back to a video driver without a screen (offscreen, dummy) that was not
// asked for (`requested`: the SDL_VIDEODRIVER hint or variable, a comma-separated list of
// names): without a display a window would run unseen.
bool isRealDisplay(const char* current, const char* requested);

struct WindowOptions {
  static constexpr int kMinSide = 64, kMaxSide = 10000;
  int width = 540;  // window size in screen coordinates (logical pixels)
  int height = 900;
  std::string title = "Ovelspire";
  bool vsync = true;
  bool sound = true;  // false: no sound device is opened
};

class FrontEnd {
 public:
  // nullptr with a reason in `err` when there is no display (isRealDisplay) or no renderer.
  static std::unique_ptr<FrontEnd> open(World& world, const WindowOptions& options,
                                        std::string& err);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Begins the frame's input and reads every waiting event into world.input(). False once
  // the window was closed.
  bool pollEvents();
  // Hands AudioSystem's voices and pause to the mixer.
  void mix();
  // Brings the window's picture up to the world's state, drawing only where it changed
  // (shown by present()).
  void draw();
  // Shows the picture when it changed since the last present (or the window was exposed).
  void present();
  // pollEvents, World::frame(dt), mix, draw, present; false when the window was closed.
  bool frame(float dt);

  // The picture of the last draw(), before or after present(): the whole window at drawable
  // size.
  bool readPixels(Image& out, std::string& err);
  // Writes them as a PNG file.
  bool saveScreenshot(const std::string& file, std::string& err);

  void toggleFullscreen();
  // The process ends right after this FrontEnd goes: its going leaves the sound device open
  // and SDL started (closing audio waits for SDL's audio thread, 50 ms and more, which the
  // process's exit does not need). The window and renderer are still destroyed.
  void leaveForExit();

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  const SDL_RendererInfo& rendererInfo() const { return info_; }
  bool softwareRenderer() const { return (info_.flags & SDL_RENDERER_SOFTWARE) != 0; }
  bool vsync() const { return (info_.flags & SDL_RENDERER_PRESENTVSYNC) != 0; }
  TextureCache& textures() { return *textures_; }
  // The mixer, once the sound device was opened (after the first present); nullptr before,
  // or without sound.
  Mixer* mixer() { return mixer_.get(); }
  // The view in drawable pixels as last drawn, and in window coordinates as last polled.
  const ViewFit& drawFit() const { return drawFit_; }
  const ViewFit& pointerFit() const { return pointerFit_; }
  // Pictures in the last draw()'s frame (what a whole redraw draws).
  int lastDrawn() const { return drawn_; }
  // The last draw()'s frame as a list, and the canvas that keeps the window's picture.
  const FrameList& frameList() const { return frame_; }
  const FrameCanvas& canvas() const { return *canvas_; }
  FrameCanvas& canvas() { return *canvas_; }
  // The next draw() adds every picture it draws to `out` (frame_record.h).
  void recordNextDraw(std::vector<DrawnPicture>* out) { record_ = out; }
  // The letterbox clip of the last draw(), in drawable pixels.
  const SDL_Rect& drawClip() const { return clip_; }

 private:
  explicit FrontEnd(World& world) : world_(world) {}
  bool create(const WindowOptions& options, std::string& err);
  void handlePointer(const PointerEvent& p, const AdLayout& ads);

  World& world_;
  bool sdlStarted_ = false;
  bool leaveForExit_ = false;   // leaveForExit() was called
  bool reportPresent_ = false;  // print "presented" at the first present
  bool soundWanted_ = false;    // the mixer is made at the first present
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_RendererInfo info_{};
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<FrameCanvas> canvas_;
  FrameList frame_;
  std::unique_ptr<Mixer> mixer_;
  PointerSource pointerSource_;
  PointerState pointerState_;
  AdPointer adPointer_;
  ViewFit drawFit_, pointerFit_;
  int drawn_ = 0;
  std::vector<DrawnPicture>* record_ = nullptr;  // the next draw's pictures go here
  SDL_Rect clip_{};
  unsigned frames_ = 0;
  int windowedW_ = 0, windowedH_ = 0;  // the window's size before full screen
  int outputW_ = 0, outputH_ = 0;      // the renderer's output size at the last draw
};

}  // namespace ov
