#include "platform/sdl/frame_canvas.h"

#include "platform/sdl/frame_damage.h"

namespace ov {

FrameCanvas::FrameCanvas(SDL_Renderer* renderer, bool partial)
    : renderer_(renderer), partial_(partial) {}

FrameCanvas::~FrameCanvas() {
  if (target_) SDL_DestroyTexture(target_);
}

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
  return true;
}

void FrameCanvas::update(const FrameList& frame) {
  ++stats_.frames;
  damage_.clear();
  const SDL_Rect whole{0, 0, frame.width, frame.height};
  if (!noTargets_ && (!target_ || targetW_ != frame.width || targetH_ != frame.height)) {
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
  damage_ = frameDamage(last_, frame);
  if (!damage_.empty() && !partial_) damage_ = {whole};
  last_ = frame;
  if (damage_.empty()) {
    ++stats_.stillFrames;
    return;
  }
  SDL_SetRenderTarget(renderer_, target_);
  for (const SDL_Rect& r : damage_) stats_.drawnPictures += drawFrameArea(renderer_, frame, r);
  SDL_SetRenderTarget(renderer_, nullptr);
  stats_.drawnPixels += damagedArea(damage_);
  presentDue_ = true;
}

bool FrameCanvas::present() {
  if (!presentDue_) return false;
  presentDue_ = false;
  if (target_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  }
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
