#include "platform/sdl/scene_drawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "platform/sdl/texture_cache.h"

namespace ov {

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

Uint8 channel(float v) {
  if (!(v > 0)) return 0;
  return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255));
}

// One thing to draw: a renderer or an emitter's particles.
struct Item {
  SortKey key;
  SpriteRenderer* renderer = nullptr;
  ParticleEmitter* emitter = nullptr;
};

// The source rectangle of `sprite` in `texture`, in SDL's rows-from-the-top (empty when it
// leaves the texture entirely).
SDL_Rect sourceRect(const Sprite& sprite, const Texture& texture) {
  const PixelRect r = sprite.rect().clipped(texture.bounds());
  if (r.empty()) return {0, 0, 0, 0};
  const PixelRect s = texture.storageRect(r);
  return {s.x, s.y, s.w, s.h};
}

// Draws one picture; false when nothing was drawn. An opaque texture at full alpha is copied
// without blending (the same pixels). With `hidden` it is only added to the record. `steady`:
// a sprite (whose size seldom changes), not a particle.
bool drawPicture(SDL_Renderer* renderer, TextureCache& textures,
                 const std::shared_ptr<Texture>& texture, const Sprite& sprite,
                 const std::array<Vec3, 4>& corners, Color color, const ViewFit& fit,
                 std::vector<DrawnPicture>* record, bool hidden, bool steady) {
  if (!texture || !(color.a > 0)) return false;
  const SDL_Rect src = sourceRect(sprite, *texture);
  if (src.w <= 0 || src.h <= 0) return false;
  Placement p;
  if (!placeCorners(corners, fit, p)) return false;
  bool opaque = false;
  SDL_Texture* gpu = textures.get(texture, opaque);
  if (!gpu) return false;
  const Uint8 r = channel(color.r), g = channel(color.g), b = channel(color.b),
              a = channel(color.a);
  if (hidden) {
    if (record) record->push_back({texture, src, p, r, g, b, a});
    return false;
  }
  // In a window not at the view's own size, an upright whole picture drawn at another size
  // than its own: its copy at the window's scale, 1:1 on whole pixels, when the cache has one.
  // (At the view's own size every picture is drawn as before, pixel for pixel.)
  SDL_Rect from = src;
  SDL_FRect to = p.dst;
  if (steady && p.angle == 0 && !p.mirrored && fit.box.w != fit.viewWidth && src.x == 0 &&
      src.y == 0 && src.w == texture->width() && src.h == texture->height()) {
    SDL_Rect at{};
    if (std::lround(p.dst.w) != src.w || std::lround(p.dst.h) != src.h)
      if (SDL_Texture* copy = textures.scaled(texture, p.dst, at)) {
        gpu = copy;
        from = {0, 0, at.w, at.h};
        to = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
              static_cast<float>(at.h)};
      }
  }
  SDL_SetTextureColorMod(gpu, r, g, b);
  SDL_SetTextureAlphaMod(gpu, a);
  SDL_SetTextureBlendMode(gpu, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const bool ok = SDL_RenderCopyExF(renderer, gpu, &from, &to, p.angle, nullptr,
                                    p.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
  if (ok && record) record->push_back({texture, src, p, r, g, b, a});
  return ok;
}

// A sprite that hides the whole view: opaque, at full alpha, upright and unmirrored, its
// rectangle over all of `clip`.
struct Cover {
  const Texture* texture = nullptr;
  SDL_Rect src{};  // rows from the top
  SDL_FRect dst{};
  Uint8 r = 255, g = 255, b = 255;
};

bool coverOf(TextureCache& textures, const SpriteRenderer& r, const ViewFit& fit,
             const SDL_Rect& clip, Cover& out) {
  const std::shared_ptr<Texture> texture = r.materialTexture();
  if (!texture || !r.sprite || channel(r.color.a) != 255) return false;
  const SDL_Rect src = sourceRect(*r.sprite, *texture);
  if (src.w <= 0 || src.h <= 0) return false;
  Placement p;
  if (!placeCorners(r.corners(), fit, p) || p.angle != 0 || p.mirrored) return false;
  if (p.dst.x > clip.x || p.dst.y > clip.y || p.dst.x + p.dst.w < clip.x + clip.w ||
      p.dst.y + p.dst.h < clip.y + clip.h)
    return false;
  bool opaque = false;
  if (!textures.get(texture, opaque) || !opaque) return false;
  out = {texture.get(), src, p.dst, channel(r.color.r), channel(r.color.g), channel(r.color.b)};
  return true;
}

// The cover's column (or row) of texels under window x (or y), within its source rectangle.
int texelAt(float window, float dstStart, float dstSize, int srcStart, int srcSize) {
  const int t = srcStart + static_cast<int>(std::floor((window - dstStart) * srcSize / dstSize));
  return std::clamp(t, srcStart, srcStart + srcSize - 1);
}

// The mean colour of the cover's texels in a column (w == 1) or a row (h == 1), tinted by its
// colour.
SDL_Color meanColour(const Cover& c, int x, int y, int w, int h) {
  const Texture& t = *c.texture;
  const uint8_t* rgba = t.rgba().data();
  uint64_t sum[3] = {0, 0, 0};
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) {
      const uint8_t* p = rgba + (static_cast<size_t>(row) * t.width() + col) * 4;
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
    }
  const uint64_t n = static_cast<uint64_t>(w) * h;
  auto tint = [n](uint64_t s, Uint8 m) {
    return static_cast<Uint8>((s * m + n * 255 / 2) / (n * 255));
  };
  return {tint(sum[0], c.r), tint(sum[1], c.g), tint(sum[2], c.b), 255};
}

// The bars beside the view take the colour of the cover's edge: the mean of its outermost
// column (or row) of texels inside the view.
void drawBars(SDL_Renderer* renderer, const Cover& c, const SDL_Rect& clip, int width, int height) {
  auto fill = [&](const SDL_Rect& bar, SDL_Color colour) {
    if (bar.w <= 0 || bar.h <= 0) return;
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderFillRect(renderer, &bar);
  };
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  const int right = clip.x + clip.w, bottom = clip.y + clip.h;
  // The texels under the view's outermost columns and rows.
  const int c0 = texelAt(clip.x + 0.5f, c.dst.x, c.dst.w, c.src.x, c.src.w);
  const int c1 = texelAt(right - 0.5f, c.dst.x, c.dst.w, c.src.x, c.src.w);
  const int r0 = texelAt(clip.y + 0.5f, c.dst.y, c.dst.h, c.src.y, c.src.h);
  const int r1 = texelAt(bottom - 0.5f, c.dst.y, c.dst.h, c.src.y, c.src.h);
  if (clip.x > 0 || right < width) {
    fill({0, 0, clip.x, height}, meanColour(c, c0, r0, 1, r1 - r0 + 1));
    fill({right, 0, width - right, height}, meanColour(c, c1, r0, 1, r1 - r0 + 1));
  }
  if (clip.y > 0 || bottom < height) {
    fill({clip.x, 0, clip.w, clip.y}, meanColour(c, c0, r0, c1 - c0 + 1, 1));
    fill({clip.x, bottom, clip.w, height - bottom}, meanColour(c, c0, r1, c1 - c0 + 1, 1));
  }
}

int drawParticles(SDL_Renderer* renderer, TextureCache& textures, const ParticleEmitter& e,
                  const ViewFit& fit, std::vector<DrawnPicture>* record, bool hidden) {
  if (!e.sprite || e.particles().empty()) return 0;
  const Sprite& sprite = *e.sprite;
  const float side = std::max(sprite.worldWidth(), sprite.worldHeight());
  if (!(side > 0)) return 0;
  const WorldRect local = sprite.localRect();
  int drawn = 0;
  for (const Particle& p : e.particles()) {
    const float k = p.size / side;
    auto at = [&](float x, float y) {
      return p.position + rotate2D(Vec3{x * k, y * k}, p.rotation);
    };
    const std::array<Vec3, 4> corners = {at(local.left, local.bottom),
                                         at(local.right, local.bottom), at(local.right, local.top),
                                         at(local.left, local.top)};
    Color c = e.color;
    c.a *= p.alpha;
    drawn += drawPicture(renderer, textures, sprite.texture(), sprite, corners, c, fit, record,
                         hidden, false);
  }
  return drawn;
}

std::vector<Item> drawOrder(World& world) {
  std::vector<Item> items;
  for (SpriteRenderer* r : drawList(world)) items.push_back({r->sortKey(), r, nullptr});
  if (FxSystem* fx = FxSystem::of(world))
    for (ParticleEmitter* e : fx->emitters())
      if (!e->particles().empty()) items.push_back({e->sortKey(), nullptr, e});
  // drawList is already in order: a stable sort keeps it and puts particles after the sprites
  // of their key.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.key < b.key; });
  return items;
}

}  // namespace

bool placeCorners(const std::array<Vec3, 4>& corners, const ViewFit& fit, Placement& out) {
  const WindowPoint w0 = fit.toWindow(corners[0]), w1 = fit.toWindow(corners[1]),
                    w2 = fit.toWindow(corners[2]), w3 = fit.toWindow(corners[3]);
  const float ux = w1.x - w0.x, uy = w1.y - w0.y;  // along the picture's rows
  const float vx = w3.x - w0.x, vy = w3.y - w0.y;  // up the picture's columns
  const float width = std::hypot(ux, uy), height = std::hypot(vx, vy);
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    return false;
  const float cx = (w0.x + w2.x) / 2, cy = (w0.y + w2.y) / 2;
  const double a = std::atan2(uy, ux);
  // Unmirrored, "up the columns" is the rotated (0, -1) of window coordinates.
  const double upX = std::sin(a), upY = -std::cos(a);
  out.dst = {cx - width / 2, cy - height / 2, width, height};
  out.angle = a * kDegrees;
  out.mirrored = vx * upX + vy * upY < 0;
  return true;
}

int drawScene(SDL_Renderer* renderer, TextureCache& textures, World& world, const ViewFit& fit,
              const SDL_Rect& clip, int width, int height, std::vector<DrawnPicture>* record) {
  const std::vector<Item> items = drawOrder(world);
  // The last sprite that hides the whole view: nothing under it is drawn.
  size_t first = 0;
  Cover cover;
  bool covered = false;
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i].renderer && coverOf(textures, *items[i].renderer, fit, clip, cover)) {
      first = i;
      covered = true;
      break;
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  if (covered) {
    drawBars(renderer, cover, clip, width, height);
  } else {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_RenderSetClipRect(renderer, &clip);
  int drawn = 0;
  // With a record, the hidden pictures go into it too (a naive drawing would draw them).
  for (size_t i = record ? 0 : first; i < items.size(); ++i) {
    const Item& item = items[i];
    const bool hidden = i < first;
    if (item.emitter) {
      drawn += drawParticles(renderer, textures, *item.emitter, fit, record, hidden);
      continue;
    }
    const SpriteRenderer& r = *item.renderer;
    drawn += drawPicture(renderer, textures, r.materialTexture(), *r.sprite, r.corners(), r.color,
                         fit, record, hidden, true);
  }
  return drawn;
}

}  // namespace ov
