/*
 * Keeps GPU textures in step with the engine's pixels, in a map keyed by the Texture's address
 * with a weak owner to tell when that address has been reused. get() is the way in: it creates an
 * entry, uploads a change or does nothing, and scaled() calls it first so that its own decisions
 * rest on an up-to-date entry. The dirty rectangle belongs to the Texture and is cleared once
 * read, so a second cache sharing that Texture would miss changes. SDL textures are owned by the
 * entries and destroyed by hand wherever an entry is reset, erased or cleared.
 */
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
  // The rectangle must lie inside the texture, as nothing is clipped here. The + 3 below starts at
  // the first pixel's alpha byte, and steps of 4 stay on alpha.
  const uint8_t* rgba = t.rgba().data();
  for (int row = y; row < y + h; ++row) {
    const uint8_t* p = rgba + (static_cast<size_t>(row) * t.width() + x) * 4 + 3;
    for (int i = 0; i < w; ++i, p += 4)
      if (*p != 255) return false;
  }
  return true;
}

// The window pixels whose centres lie in [start, start + size): the first and the count.
void pixelSpan(float start, float size, int& first, int& count) {
  // For start 10.6 and size 4, first is ceil(10.1) = 11 and the end is ceil(14.1) = 15, giving 4
  // pixels. The end is exclusive, so rectangles that share an edge don't both claim a pixel.
  first = static_cast<int>(std::ceil(start - 0.5f));
  count = static_cast<int>(std::ceil(start + size - 0.5f)) - first;
}

// The whole of `t` resampled for the window rectangle (x0, y0, dw, dh) as the pixels `at`
// cover it: RGBA rows from the top, bilinear at the texel under each pixel's centre, edges
// clamped.
std::vector<uint8_t> resample(const Texture& t, float x0, float y0, float dw, float dh,
                              const SDL_Rect& at) {
  const int sw = t.width(), sh = t.height(), w = at.w, h = at.h;
  const uint8_t* src = t.rgba().data();
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  const float kx = sw / dw, ky = sh / dh;
  for (int y = 0; y < h; ++y) {
    // Halving 4 rows to 2 from y0 = 0 gives ky = 2, so the first output row reads at 0.5 * 2 - 0.5
    // = 0.5, an equal blend of rows 0 and 1.
    const float fy =
        std::clamp((at.y + y + 0.5f - y0) * ky - 0.5f, 0.0f, static_cast<float>(sh - 1));
    // The clamp keeps fy from going negative, so the cast rounds down, and on the last row both
    // indices name the same row.
    const int y0i = static_cast<int>(fy), y1i = std::min(y0i + 1, sh - 1);
    const float wy = fy - y0i;
    const uint8_t* r0 = src + static_cast<size_t>(y0i) * sw * 4;
    const uint8_t* r1 = src + static_cast<size_t>(y1i) * sw * 4;
    uint8_t* o = out.data() + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      const float fx =
          std::clamp((at.x + x + 0.5f - x0) * kx - 0.5f, 0.0f, static_cast<float>(sw - 1));
      const int x0i = static_cast<int>(fx), x1i = std::min(x0i + 1, sw - 1);
      const float wx = fx - x0i;
      for (int k = 0; k < 4; ++k) {
        const float top = r0[x0i * 4 + k] + (r0[x1i * 4 + k] - r0[x0i * 4 + k]) * wx;
        const float bottom = r1[x0i * 4 + k] + (r1[x1i * 4 + k] - r1[x0i * 4 + k]) * wx;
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
    // The reset also drops the old texture's change flag, rescale count and any refusal, none of
    // which apply to the new one.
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
  // Set before the creation can fail: without an owner, a refused entry would look stale on the
  // next get(), which would try and log again.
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
  // The whole texture has just been sent, so the next upload needs only what changes from here on.
  texture->clearDirty();
}

SDL_Texture* TextureCache::scaled(const std::shared_ptr<Texture>& texture, const SDL_FRect& dst,
                                  SDL_Rect& at) {
  // The negated comparisons also turn away NaN sizes. get() makes sure the entry exists and has
  // applied any pending change before e.changed is read.
  if (!texture || !(dst.w >= 1) || !(dst.h >= 1) || !get(texture)) return nullptr;
  Entry& e = entries_[texture.get()];
  if (e.changed) {
    if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
    e.scaledGpu = nullptr;
    return nullptr;
  }
  pixelSpan(dst.x, dst.w, at.x, at.w);
  pixelSpan(dst.y, dst.h, at.y, at.h);
  if (at.w <= 0 || at.h <= 0) return nullptr;
  // The copy fits every rectangle of this size at this sub-pixel offset.
  const float key[4] = {dst.w, dst.h, dst.x - std::floor(dst.x), dst.y - std::floor(dst.y)};
  auto same = [&key](const float* k) {
    for (int i = 0; i < 4; ++i)
      if (std::fabs(k[i] - key[i]) > 1e-3f) return false;
    return true;
  };
  if (e.scaledGpu && same(e.scaledKey)) return e.scaledGpu;
  // The first request only records its key and the second one matches it. A fresh entry's zero key
  // can't match, because the width is at least 1.
  const bool steady = same(e.askedKey);
  std::copy(key, key + 4, e.askedKey);
  if (!steady || e.rescales >= kMaxRescales) return nullptr;
  if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
  e.scaledGpu = nullptr;
  // Counted before the creation, so a refused copy uses up one of the kMaxRescales attempts too.
  ++e.rescales;
  SDL_Texture* gpu =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, at.w, at.h);
  if (!gpu) return nullptr;
  SDL_SetTextureScaleMode(gpu, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
  const std::vector<uint8_t> pixels = resample(*texture, dst.x, dst.y, dst.w, dst.h, at);
  SDL_UpdateTexture(gpu, nullptr, pixels.data(), at.w * 4);
  ++stats_.rescales;
  e.scaledGpu = gpu;
  std::copy(key, key + 4, e.scaledKey);
  return gpu;
}

void TextureCache::upload(Texture& texture, Entry& e) {
  e.revision = texture.revision();
  // Set even when the dirty rectangle turns out empty: a new revision alone ends scaled copies for
  // this entry.
  e.changed = true;
  const PixelRect dirty = texture.dirtyRect().clipped(texture.bounds());
  texture.clearDirty();
  if (dirty.empty()) return;
  const PixelRect s = texture.storageRect(dirty);  // rows from the top, as SDL counts them
  const SDL_Rect rect{s.x, s.y, s.w, s.h};
  // While the flag is true, the pixels outside the rectangle are known to be opaque, so checking
  // the new ones is enough. Once false it stays false for this entry, even if later pixels are
  // opaque.
  if (e.opaque) e.opaque = opaqueRegion(texture, s.x, s.y, s.w, s.h);
  // With width 100 and a rectangle at (10, 2), the offset is (200 + 10) * 4 = 840 bytes. The full
  // pitch then steps from row to row.
  const size_t offset = (static_cast<size_t>(s.y) * texture.width() + s.x) * 4;
  SDL_UpdateTexture(e.gpu, &rect, texture.rgba().data() + offset, texture.pitch());
  ++stats_.uploads;
  stats_.uploadedPixels += static_cast<uint64_t>(s.w) * s.h;
}

void TextureCache::dropScaledCopies() {
  for (auto& [key, e] : entries_) {
    if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
    e.scaledGpu = nullptr;
    // askedKey is kept, so a sprite whose key is unchanged gets its new copy on the next request.
    e.rescales = 0;
  }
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

// The destructor ends here too, so the renderer must still exist then, unless clear() has already
// emptied the map.
void TextureCache::clear() {
  for (auto& [key, e] : entries_) {
    if (e.gpu) SDL_DestroyTexture(e.gpu);
    if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
  }
  entries_.clear();
}

}  // namespace ov
