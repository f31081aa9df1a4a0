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

// Draws one picture; false when nothing was drawn.
bool drawPicture(SDL_Renderer* renderer, TextureCache& textures,
                 const std::shared_ptr<Texture>& texture, const Sprite& sprite,
                 const std::array<Vec3, 4>& corners, Color color, const ViewFit& fit,
                 std::vector<DrawnPicture>* record) {
  if (!texture || !(color.a > 0)) return false;
  const SDL_Rect src = sourceRect(sprite, *texture);
  if (src.w <= 0 || src.h <= 0) return false;
  Placement p;
  if (!placeCorners(corners, fit, p)) return false;
  SDL_Texture* gpu = textures.get(texture);
  if (!gpu) return false;
  const Uint8 r = channel(color.r), g = channel(color.g), b = channel(color.b),
              a = channel(color.a);
  SDL_SetTextureColorMod(gpu, r, g, b);
  SDL_SetTextureAlphaMod(gpu, a);
  const bool ok = SDL_RenderCopyExF(renderer, gpu, &src, &p.dst, p.angle, nullptr,
                                    p.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
  if (ok && record) record->push_back({texture, src, p, r, g, b, a});
  return ok;
}

int drawParticles(SDL_Renderer* renderer, TextureCache& textures, const ParticleEmitter& e,
                  const ViewFit& fit, std::vector<DrawnPicture>* record) {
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
    drawn += drawPicture(renderer, textures, sprite.texture(), sprite, corners, c, fit, record);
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
              std::vector<DrawnPicture>* record) {
  int drawn = 0;
  for (const Item& item : drawOrder(world)) {
    if (item.emitter) {
      drawn += drawParticles(renderer, textures, *item.emitter, fit, record);
      continue;
    }
    const SpriteRenderer& r = *item.renderer;
    drawn += drawPicture(renderer, textures, r.materialTexture(), *r.sprite, r.corners(), r.color,
                         fit, record);
  }
  return drawn;
}

}  // namespace ov
