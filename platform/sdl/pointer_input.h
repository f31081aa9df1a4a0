// The primary pointer and the back key, from SDL events into the engine's InputState.
//
// The primary pointer is the left mouse button or the first finger on a touch screen (other
// fingers are ignored until it lifts; the mouse events SDL makes up from touches are ignored,
// the touches themselves are used). Positions are mapped through the letterbox into the
// camera's screen pixels (ViewFit::toScreen), so a press in a bar lands outside the view.
//
// The engine sees at most one press or release a frame: a quick click whose press and release
// arrive in the same frame is a press this frame and a release the next, so that every
// press reaches the game. Later events wait in order (moves in a row keep only the last one;
// beyond kMaxWaiting waiting events new ones are dropped).
//
// The back key is Escape on a desktop and AC_BACK on a phone (key repeats do not count).
//
// Costs: O(1) an event; beginFrame is O(waiting events).
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

#include "engine/core/input_state.h"
#include "platform/sdl/viewport.h"

namespace ov {

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  WindowPoint at;  // window coordinates of the event (those of mouse events)
};

// Picks the primary pointer's events out of SDL's.
class PointerSource {
 public:
  // The primary pointer's event in `e`, if it is one. Touch positions (fractions of the
  // window) are scaled by the window's size in mouse coordinates.
  std::optional<PointerEvent> translate(const SDL_Event& e, float windowWidth, float windowHeight);

 private:
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

// True for the keys that mean "back".
bool isBackKey(const SDL_Event& e);

// Keeps InputState's pointer fields frame by frame.
class PointerState {
 public:
  static constexpr size_t kMaxWaiting = 64;

  // The start of a frame: clears the one-frame flags and applies the events that waited.
  void beginFrame(InputState& in);
  // One pointer event, its position already in screen pixels.
  void apply(PointerEvent::Kind kind, Vec3 screen, InputState& in);
  size_t waiting() const { return waiting_.size(); }

 private:
  struct Waiting {
    PointerEvent::Kind kind;
    Vec3 screen;
  };
  // Applies the event unless it is a second press or release this frame; false then.
  bool tryApply(const Waiting& w, InputState& in);

  std::deque<Waiting> waiting_;
  bool changedThisFrame_ = false;
};

}  // namespace ov
