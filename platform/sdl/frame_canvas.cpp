/*
 * Keeps the drawn picture in one of three places: a back buffer that can be shown by rectangles, a
 * target texture, or, when neither is to be had, the window itself, drawn whole. update() turns a
 * frame into damage and gathers it in pending_, which several updates may add to before one
 * present. presentDue_ tells present() that there is something to show, and compose() or present()
 * then uses up pending_ and pendingWhole_.
 */
#include "platform/sdl/frame_canvas.h"

#include "platform/sdl/frame_damage.h"

namespace ov {

FrameCanvas::FrameCanvas(SDL_Renderer* renderer, bool partial)
    : renderer_(renderer), partial_(partial), window_(WindowBuffer::forRenderer(renderer)) {
  // Settled once, since update() and present() must agree on where the picture lives. A window_
  // that cannot show regions still serves compose() with the back buffer's age.
  keepInWindow_ = partial_ && window_ && window_->showsRegions();
}

FrameCanvas::~FrameCanvas() {
  if (target_) SDL_DestroyTexture(target_);
}

// The old target goes before any check, so a failure leaves target_ null and its size 0, which
// update() takes as drawing straight into the window. A refusal by the renderer is remembered in
// noTargets_ and not tried again; an empty size is not, so a later update with a real size still
// gets its target.
bool FrameCanvas::makeTarget(int width, int height) {
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  targetW_ = targetH_ = 0;
  if (noTargets_ || width <= 0 || height <= 0) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
    noTargets_ = true;
    return false;
  }
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                              height);
  if (!target_) {
    noTargets_ = true;
    return false;
  }
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  targetW_ = width;
  targetH_ = height;
  pendingWhole_ = true;
  // Rectangles recorded for the old target say nothing about the new picture.
  history_.clear();
  return true;
}

void FrameCanvas::update(const FrameList& frame) {
  ++stats_.frames;
  damage_.clear();
  const SDL_Rect whole{0, 0, frame.width, frame.height};
  if (keepInWindow_) {
    if (windowW_ != frame.width || windowH_ != frame.height) {
      last_.valid = false;  // a new back buffer: nothing of it to keep
      windowW_ = frame.width;
      windowH_ = frame.height;
    }
  } else {
    if (!noTargets_ && (!target_ || targetW_ != frame.width || targetH_ != frame.height)) {
      // With no valid last frame, frameDamage() returns the whole output, which a target with
      // undefined contents needs.
      last_.valid = false;
      makeTarget(frame.width, frame.height);
    }
    if (!target_) {
      // Straight into the window, whole, every frame.
      damage_.push_back(whole);
      stats_.drawnPictures += drawFrameArea(renderer_, frame, whole);
      stats_.drawnPixels += static_cast<long long>(frame.width) * frame.height;
      last_ = frame;
      presentDue_ = true;
      return;
    }
  }
  // Kept in the window's back buffer, or in the target (never made when kept in the window).
  damage_ = frameDamage(last_, frame);
  if (!damage_.empty() && !partial_) damage_ = {whole};
  last_ = frame;
  if (damage_.empty()) {
    ++stats_.stillFrames;
    return;
  }
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  for (const SDL_Rect& r : damage_) stats_.drawnPictures += drawFrameArea(renderer_, frame, r);
  // Back to the window, or the copies in compose() would go to the target itself.
  if (target_) SDL_SetRenderTarget(renderer_, nullptr);
  stats_.drawnPixels += damagedArea(damage_);
  if (target_ && damage_.size() == 1 && SDL_RectEquals(&damage_[0], &whole)) pendingWhole_ = true;
  // Merged instead of appended, so the rectangles stay apart and no pixel is copied or counted
  // twice.
  for (const SDL_Rect& r : damage_) addDamage(pending_, r);
  presentDue_ = true;
}

void FrameCanvas::compose() {
  // composed_ keeps present() from copying again and adding a second history entry when compose()
  // was already called by hand.
  if (composed_ || !target_ || !presentDue_) return;
  composed_ = true;
  const int age = window_ ? window_->age() : 0;
  // The rectangles the back buffer lacks: what changed since it was shown, age presents ago.
  bool whole = pendingWhole_ || age <= 0 || age - 1 > static_cast<int>(history_.size());
  std::vector<SDL_Rect> copy = pending_;
  // Newest entry first. At age 1 pending_ alone is enough; at age 3 the last two entries are
  // added. With a single entry kept, age 3 gives 3 - 1 > 1 and the whole target is copied.
  for (int i = 0; !whole && i < age - 1; ++i)
    for (const SDL_Rect& r : history_[history_.size() - 1 - i]) addDamage(copy, r);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (whole) {
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    stats_.copiedPixels += static_cast<long long>(targetW_) * targetH_;
  } else {
    for (const SDL_Rect& r : copy) SDL_RenderCopy(renderer_, target_, &r, &r);
    stats_.copiedPixels += damagedArea(copy);
  }
  // This present's own change, for the presents after it.
  history_.push_back(pendingWhole_ ? std::vector<SDL_Rect>{{0, 0, targetW_, targetH_}} : pending_);
  // The oldest entry goes first, so with kHistory at 4 a back buffer up to age 5 can be brought up
  // by rectangles.
  if (history_.size() > static_cast<size_t>(kHistory)) history_.erase(history_.begin());
  pending_.clear();
  pendingWhole_ = false;
}

bool FrameCanvas::present() {
  if (!presentDue_) return false;
  if (keepInWindow_) {
    presentDue_ = false;
    const std::vector<SDL_Rect> whole{{0, 0, windowW_, windowH_}};
    // A reference to pending_ itself, so it may be cleared only after show() and damagedArea()
    // have used it.
    const std::vector<SDL_Rect>& rects = pendingWhole_ ? whole : pending_;
    window_->show(renderer_, rects, windowH_);
    stats_.copiedPixels += damagedArea(rects);
    pending_.clear();
    pendingWhole_ = false;
    ++stats_.presents;
    return true;
  }
  compose();
  // Cleared after compose(), which does nothing when no present is due.
  presentDue_ = false;
  composed_ = false;
  SDL_RenderPresent(renderer_);
  ++stats_.presents;
  return true;
}

bool FrameCanvas::read(Image& out, std::string& err) {
  int w = 0, h = 0;
  if (target_) {
    w = targetW_;
    h = targetH_;
  } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    w = h = 0;
  }
  if (w <= 0 || h <= 0) {
    err = std::string("no picture to read: ") + SDL_GetError();
    return false;
  }
  out.width = w;
  out.height = h;
  // Rows are packed at w * 4 bytes, as the read below expects. The cast comes first so that the
  // product is not computed in int.
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  const int rc =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4);
  if (target_) SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) {
    err = std::string("cannot read the window: ") + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace ov
