#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/texture.h"

namespace ov {

namespace {

// True when every pixel of the rectangle (rows from the top) has alpha 255.
bool opaqueRegion(const Texture& t, int x, int y, int w, int h) {
  const uint8_t* rgba = t.rgba().data();
  for (int row = y; row < y + h; ++row) {
    const uint8_t* p = rgba + (static_cast<size_t>(row) * t.width() + x) * 4 + 3;
    for (int i = 0; i < w; ++i, p += 4)
      if (*p != 255) return false;
  }
  return true;
}

// The whole of `t` resampled to w x h, RGBA rows from the top, bilinear with clamped edges.
std::vector<uint8_t> resample(const Texture& t, int w, int h) {
  const int sw = t.width(), sh = t.height();
  const uint8_t* src = t.rgba().data();
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  const float kx = static_cast<float>(sw) / w, ky = static_cast<float>(sh) / h;
  for (int y = 0; y < h; ++y) {
    const float fy = std::clamp((y + 0.5f) * ky - 0.5f, 0.0f, static_cast<float>(sh - 1));
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
    const float wy = fy - y0;
    const uint8_t* r0 = src + static_cast<size_t>(y0) * sw * 4;
    const uint8_t* r1 = src + static_cast<size_t>(y1) * sw * 4;
    uint8_t* o = out.data() + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      const float fx = std::clamp((x + 0.5f) * kx - 0.5f, 0.0f, static_cast<float>(sw - 1));
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, sw - 1);
      const float wx = fx - x0;
      for (int k = 0; k < 4; ++k) {
        const float top = r0[x0 * 4 + k] + (r0[x1 * 4 + k] - r0[x0 * 4 + k]) * wx;
        const float bottom = r1[x0 * 4 + k] + (r1[x1 * 4 + k] - r1[x0 * 4 + k]) * wx;
        o[x * 4 + k] = static_cast<uint8_t>(std::lround(top + (bottom - top) * wy));
      }
    }
  }
  return out;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::function<void(const std::string&)> log)
    : renderer_(renderer), log_(std::move(log)) {}

TextureCache::~TextureCache() {
  clear();
}

SDL_Texture* TextureCache::get(const std::shared_ptr<Texture>& texture) {
  bool opaque = false;
  return get(texture, opaque);
}

SDL_Texture* TextureCache::get(const std::shared_ptr<Texture>& texture, bool& opaque) {
  opaque = false;
  if (!texture) return nullptr;
  auto [it, fresh] = entries_.try_emplace(texture.get());
  Entry& e = it->second;
  // A new Texture at the address of a destroyed one: start over.
  if (!fresh && e.owner.lock() != texture) {
    if (e.gpu) SDL_DestroyTexture(e.gpu);
    if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
    e = Entry{};
    fresh = true;
  }
  if (fresh) {
    create(texture, e);
  } else if (e.gpu && e.revision != texture->revision()) {
    upload(*texture, e);
  }
  opaque = e.gpu && e.opaque;
  return e.gpu;
}

void TextureCache::create(const std::shared_ptr<Texture>& texture, Entry& e) {
  e.owner = texture;
  e.revision = texture->revision();
  e.gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                            texture->width(), texture->height());
  if (!e.gpu) {
    if (log_)
      log_("texture '" + texture->name() + "' (" + std::to_string(texture->width()) + " x " +
           std::to_string(texture->height()) + ") not drawn: " + SDL_GetError());
    return;
  }
  ++stats_.created;
  SDL_SetTextureBlendMode(e.gpu, SDL_BLENDMODE_BLEND);
  e.opaque = opaqueRegion(*texture, 0, 0, texture->width(), texture->height());
  SDL_UpdateTexture(e.gpu, nullptr, texture->rgba().data(), texture->pitch());
  ++stats_.uploads;
  stats_.uploadedPixels += static_cast<uint64_t>(texture->width()) * texture->height();
  texture->clearDirty();
}

SDL_Texture* TextureCache::scaled(const std::shared_ptr<Texture>& texture, int w, int h) {
  if (!texture || w <= 0 || h <= 0 || !get(texture)) return nullptr;
  Entry& e = entries_[texture.get()];
  if (e.changed) {
    if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
    e.scaledGpu = nullptr;
    return nullptr;
  }
  if (e.scaledGpu && e.scaledW == w && e.scaledH == h) return e.scaledGpu;
  const bool steady = e.askedW == w && e.askedH == h;
  e.askedW = w;
  e.askedH = h;
  if (!steady || e.rescales >= kMaxRescales) return nullptr;
  if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
  e.scaledGpu = nullptr;
  ++e.rescales;
  SDL_Texture* gpu =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!gpu) return nullptr;
  SDL_SetTextureScaleMode(gpu, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
  const std::vector<uint8_t> pixels = resample(*texture, w, h);
  SDL_UpdateTexture(gpu, nullptr, pixels.data(), w * 4);
  ++stats_.rescales;
  e.scaledGpu = gpu;
  e.scaledW = w;
  e.scaledH = h;
  return gpu;
}

void TextureCache::upload(Texture& texture, Entry& e) {
  e.revision = texture.revision();
  e.changed = true;
  const PixelRect dirty = texture.dirtyRect().clipped(texture.bounds());
  texture.clearDirty();
  if (dirty.empty()) return;
  const PixelRect s = texture.storageRect(dirty);  // rows from the top, as SDL counts them
  const SDL_Rect rect{s.x, s.y, s.w, s.h};
  if (e.opaque) e.opaque = opaqueRegion(texture, s.x, s.y, s.w, s.h);
  const size_t offset = (static_cast<size_t>(s.y) * texture.width() + s.x) * 4;
  SDL_UpdateTexture(e.gpu, &rect, texture.rgba().data() + offset, texture.pitch());
  ++stats_.uploads;
  stats_.uploadedPixels += static_cast<uint64_t>(s.w) * s.h;
}

void TextureCache::prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.gpu) SDL_DestroyTexture(it->second.gpu);
      if (it->second.scaledGpu) SDL_DestroyTexture(it->second.scaledGpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::clear() {
  for (auto& [key, e] : entries_) {
    if (e.gpu) SDL_DestroyTexture(e.gpu);
    if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
  }
  entries_.clear();
}

}  // namespace ov
