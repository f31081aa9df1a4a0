/*
 * Filters SDL's mouse and touch events down to one pointer, then feeds its presses, moves and
 * releases into InputState. The two steps are separate: translate() yields window coordinates,
 * while apply() expects screen pixels, so the caller maps the position in between. beginFrame()
 * has to run before a frame's first apply(), because it clears the one-frame flags and lets queued
 * events go ahead of new ones.
 */
#include "platform/sdl/pointer_input.h"

namespace ov {

std::optional<PointerEvent> PointerSource::translate(const SDL_Event& e, float windowWidth,
                                                     float windowHeight) {
  using Kind = PointerEvent::Kind;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      return PointerEvent{e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                          {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}};
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      return PointerEvent{Kind::Move,
                          {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // A touch at x 0.5 in a window 540 wide becomes 270.
      const WindowPoint at{e.tfinger.x * windowWidth, e.tfinger.y * windowHeight};
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_) break;
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        return PointerEvent{Kind::Down, at};
      }
      if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
      if (e.type == SDL_FINGERMOTION) return PointerEvent{Kind::Move, at};
      fingerDown_ = false;
      return PointerEvent{Kind::Up, at};
    }
    default:
      break;
  }
  return std::nullopt;
}

bool isBackKey(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  return e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
         e.key.keysym.scancode == SDL_SCANCODE_AC_BACK;
}

void PointerState::beginFrame(InputState& in) {
  in.pointerDown = in.pointerUp = in.backDown = false;
  // Reset before the queue is drained, so that one waiting change can go through. With a release,
  // a move and a press waiting, this frame takes the first two and the press stays for the next.
  changedThisFrame_ = false;
  while (!waiting_.empty() && tryApply(waiting_.front(), in)) waiting_.pop_front();
}

void PointerState::apply(PointerEvent::Kind kind, Vec3 screen, InputState& in) {
  const Waiting w{kind, screen};
  // While anything waits, even a move has to queue, or it would overtake an earlier press or
  // release.
  if (waiting_.empty() && tryApply(w, in)) return;
  // A move right after a waiting move replaces it: only the latest position matters.
  if (kind == PointerEvent::Kind::Move && !waiting_.empty() &&
      waiting_.back().kind == PointerEvent::Kind::Move) {
    waiting_.back() = w;
    return;
  }
  if (waiting_.size() < kMaxWaiting) waiting_.push_back(w);
}

bool PointerState::tryApply(const Waiting& w, InputState& in) {
  using Kind = PointerEvent::Kind;
  // A press while already held, or a release while up, is no change: it only updates the position
  // and does not use up the frame's one change.
  const bool change =
      (w.kind == Kind::Down && !in.pointerHeld) || (w.kind == Kind::Up && in.pointerHeld);
  if (change && changedThisFrame_) return false;
  in.pointerScreen = w.screen;
  if (!change) return true;
  changedThisFrame_ = true;
  in.pointerDown = w.kind == Kind::Down;
  in.pointerUp = w.kind == Kind::Up;
  in.pointerHeld = w.kind == Kind::Down;
  return true;
}

}  // namespace ov
