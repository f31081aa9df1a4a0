/*
 * Keeps an SDL texture, and at times a second one resampled to window size, for each engine
 * texture that gets drawn. Requests through get() and scaledView() pass through view(), which
 * finds or makes the entry by the Texture's address and brings its pixels up to date before
 * anything is handed out. create() fills a new entry and upload() refreshes an old one, both
 * keeping the opacity flag and visible box in step with the pixels. Textures replaced in mid-frame
 * wait in retired_ until endFrame(), while prune(), dropScaledCopies() and clear() destroy theirs
 * at once.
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
  const uint8_t* rgba = t.rgba().data();
  for (int row = y; row < y + h; ++row) {
    const uint8_t* p = rgba + (static_cast<size_t>(row) * t.width() + x) * 4 + 3;
    for (int i = 0; i < w; ++i, p += 4)
      if (*p != 255) return false;
  }
  return true;
}

// Widens vis (x, y, w, h; w 0: none) to hold the texels of the rectangle whose alpha is not 0,
// each with `margin` texels around it, within a texture of tw x th.
void widenVisible(const uint8_t* rgba, int pitchPixels, int tw, int th, int x, int y, int w, int h,
                  int margin, int vis[4]) {
  // The box starts inside out, so when no visible texel turns up x1 stays below x0 and the
  // caller's vis is left as it was.
  int x0 = x + w, y0 = y + h, x1 = x - 1, y1 = y - 1;
  for (int row = y; row < y + h; ++row) {
    const uint8_t* p = rgba + (static_cast<size_t>(row) * pitchPixels + x) * 4 + 3;
    int first = -1, last = -1;
    for (int i = 0; i < w; ++i, p += 4)
      if (*p != 0) {
        if (first < 0) first = i;
        last = i;
      }
    if (first < 0) continue;
    x0 = std::min(x0, x + first);
    x1 = std::max(x1, x + last);
    y0 = std::min(y0, row);
    y1 = std::max(y1, row);
  }
  if (x1 < x0) return;
  x0 = std::max(0, x0 - margin);
  y0 = std::max(0, y0 - margin);
  x1 = std::min(tw - 1, x1 + margin);
  y1 = std::min(th - 1, y1 + margin);
  // Union on inclusive ends: vis {2, 2, 3, 3} covers 2..4 both ways, a lone texel at (8, 3) with
  // margin 1 brings 7..9 by 2..4, and the result is {2, 2, 8, 3}.
  if (vis[2] > 0) {
    x0 = std::min(x0, vis[0]);
    y0 = std::min(y0, vis[1]);
    x1 = std::max(x1, vis[0] + vis[2] - 1);
    y1 = std::max(y1, vis[1] + vis[3] - 1);
  }
  vis[0] = x0;
  vis[1] = y0;
  vis[2] = x1 - x0 + 1;
  vis[3] = y1 - y0 + 1;
}

// The window pixels whose centres lie in [start, start + size): the first and the count.
void pixelSpan(float start, float size, int& first, int& count) {
  // Pixel i has its centre at i + 0.5, so start 10.3 and size 4 give ceil(9.8) = 10 and ceil(13.8)
  // - 10 = 4: pixels 10 to 13. A centre exactly on the far edge is left out.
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
    // Goes from the window pixel's centre to a distance inside the rectangle, then to texels, less
    // the half texel that puts whole numbers on texel centres. With 100 texels drawn over 50
    // pixels from 0, pixel 0 gives 0.5 * 2 - 0.5 = 0.5, halfway between texels 0 and 1.
    const float fy =
        std::clamp((at.y + y + 0.5f - y0) * ky - 0.5f, 0.0f, static_cast<float>(sh - 1));
    const int y0i = static_cast<int>(fy), y1i = std::min(y0i + 1, sh - 1);
    const float wy = fy - y0i;
    const uint8_t* r0 = src + static_cast<size_t>(y0i) * sw * 4;
    const uint8_t* r1 = src + static_cast<size_t>(y1i) * sw * 4;
    uint8_t* o = out.data() + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      const float fx =
          std::clamp((at.x + x + 0.5f - x0) * kx - 0.5f, 0.0f, static_cast<float>(sw - 1));
      // The last column pairs with itself, which keeps the read inside its row.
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
  const View v = view(texture);
  opaque = v.opaque;
  return v.gpu;
}

TextureCache::View TextureCache::view(const std::shared_ptr<Texture>& texture) {
  if (!texture) return {};
  auto [it, fresh] = entries_.try_emplace(texture.get());
  Entry& e = it->second;
  // A new Texture at the address of a destroyed one: start over.
  if (!fresh && e.owner.lock() != texture) {
    if (e.gpu) retire(e.gpu);
    if (e.scaledGpu) retire(e.scaledGpu);
    // The reset also clears vis, which create() only widens, and the changed flag and copy count,
    // which would otherwise deny the new Texture its scaled copies.
    e = Entry{};
    fresh = true;
  }
  if (fresh) {
    create(texture, e);
  } else if (e.gpu && e.revision != texture->revision()) {
    upload(*texture, e);
  }
  View v;
  // A refused texture stays in the map with a null gpu, so later calls are neither fresh nor due
  // for an upload and end here without a second log line.
  if (!e.gpu) return v;
  v.gpu = e.gpu;
  v.opaque = e.opaque;
  v.serial = e.serial;
  v.revision = e.revision;
  v.visX = e.vis[0];
  v.visY = e.vis[1];
  v.visW = e.vis[2];
  v.visH = e.vis[3];
  return v;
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
  e.serial = nextSerial_++;
  SDL_SetTextureBlendMode(e.gpu, SDL_BLENDMODE_BLEND);
  e.opaque = opaqueRegion(*texture, 0, 0, texture->width(), texture->height());
  widenVisible(texture->rgba().data(), texture->width(), texture->width(), texture->height(), 0, 0,
               texture->width(), texture->height(), 1, e.vis);
  SDL_UpdateTexture(e.gpu, nullptr, texture->rgba().data(), texture->pitch());
  ++stats_.uploads;
  stats_.uploadedPixels += static_cast<uint64_t>(texture->width()) * texture->height();
  // The whole picture has just been sent, so the next upload() needs to cover only what is written
  // from here on.
  texture->clearDirty();
}

TextureCache::View TextureCache::scaledView(const std::shared_ptr<Texture>& texture,
                                            const SDL_FRect& dst, SDL_Rect& at) {
  SDL_Texture* gpu = copyAtScale(texture, dst, at);
  if (!gpu) return {};
  // The entry exists and is current, because copyAtScale() went through get() first. Revision and
  // opaque keep their defaults for a copy.
  const Entry& e = entries_[texture.get()];
  View v;
  v.gpu = gpu;
  v.serial = e.scaledSerial;
  v.visX = e.scaledVis[0];
  v.visY = e.scaledVis[1];
  v.visW = e.scaledVis[2];
  v.visH = e.scaledVis[3];
  return v;
}

SDL_Texture* TextureCache::copyAtScale(const std::shared_ptr<Texture>& texture,
                                       const SDL_FRect& dst, SDL_Rect& at) {
  // The negated comparisons also turn away NaN sizes. get() comes last and before the entry is
  // read, since it may create the entry or set its changed flag.
  if (!texture || !(dst.w >= 1) || !(dst.h >= 1) || !get(texture)) return nullptr;
  Entry& e = entries_[texture.get()];
  if (e.changed) {
    if (e.scaledGpu) retire(e.scaledGpu);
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
  // The key leaves out the whole-pixel position, so a sprite moved from x 10.25 to 37.25 keeps its
  // copy and just gets another `at`.
  if (e.scaledGpu && same(e.scaledKey)) return e.scaledGpu;
  const bool steady = same(e.askedKey);
  // Recorded before the early return below, so that an equal request next time counts as steady.
  // The first request can't match, as askedKey starts at zero and sizes are at least 1.
  std::copy(key, key + 4, e.askedKey);
  if (!steady || e.rescales >= kMaxRescales) return nullptr;
  // The old copy is given up only here, so a passing request for another size leaves it ready for
  // a return to its own.
  if (e.scaledGpu) retire(e.scaledGpu);
  e.scaledGpu = nullptr;
  // Counted before the texture is made, so a refusal by the renderer uses up an attempt too.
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
  e.scaledSerial = nextSerial_++;
  // widenVisible() merges with a box that isn't empty, so the previous copy's box has to go first.
  std::fill(e.scaledVis, e.scaledVis + 4, 0);
  widenVisible(pixels.data(), at.w, at.w, at.h, 0, 0, at.w, at.h, 0, e.scaledVis);
  std::copy(key, key + 4, e.scaledKey);
  return gpu;
}

void TextureCache::upload(Texture& texture, Entry& e) {
  e.revision = texture.revision();
  // Set even when the dirty rectangle turns out empty; from then on copyAtScale() gives no copy
  // for this entry.
  e.changed = true;
  const PixelRect dirty = texture.dirtyRect().clipped(texture.bounds());
  texture.clearDirty();
  if (dirty.empty()) return;
  const PixelRect s = texture.storageRect(dirty);  // rows from the top, as SDL counts them
  const SDL_Rect rect{s.x, s.y, s.w, s.h};
  // One way only: an opaque texture needs just the new region checked, and one that has lost the
  // flag doesn't regain it even if its clear pixels are painted over.
  if (e.opaque) e.opaque = opaqueRegion(texture, s.x, s.y, s.w, s.h);
  widenVisible(texture.rgba().data(), texture.width(), texture.width(), texture.height(), s.x, s.y,
               s.w, s.h, 1, e.vis);
  // Points at the region's first pixel while the pitch stays that of a full row: at width 256, x
  // 10 and y 2 the offset is (2 * 256 + 10) * 4 = 2088 bytes.
  const size_t offset = (static_cast<size_t>(s.y) * texture.width() + s.x) * 4;
  SDL_UpdateTexture(e.gpu, &rect, texture.rgba().data() + offset, texture.pitch());
  ++stats_.uploads;
  stats_.uploadedPixels += static_cast<uint64_t>(s.w) * s.h;
}

// Copies handed out earlier are invalid after this call. The last requested key is kept, so
// repeating that same request makes a new copy straight away.
void TextureCache::dropScaledCopies() {
  for (auto& [key, e] : entries_) {
    if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
    e.scaledGpu = nullptr;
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

void TextureCache::retire(SDL_Texture* gpu) {
  retired_.push_back(gpu);
}

void TextureCache::endFrame() {
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
}

// Retired textures are no longer in any entry, so endFrame() has to free them separately. A second
// call finds nothing left to destroy.
void TextureCache::clear() {
  endFrame();
  for (auto& [key, e] : entries_) {
    if (e.gpu) SDL_DestroyTexture(e.gpu);
    if (e.scaledGpu) SDL_DestroyTexture(e.scaledGpu);
  }
  entries_.clear();
}

}  // namespace ov
