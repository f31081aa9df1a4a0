#include "platform/sdl/texture_cache.h"

#include <SDL.h>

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

void TextureCache::upload(Texture& texture, Entry& e) {
  e.revision = texture.revision();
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
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::clear() {
  for (auto& [key, e] : entries_)
    if (e.gpu) SDL_DestroyTexture(e.gpu);
  entries_.clear();
}

}  // namespace ov
