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

// Intersection of two rectangles (w or h 0 when they do not meet).
SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r{};
  if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
  return r;
}

// The window pixels a copy of `to` turned by `angle` degrees about `center` (relative to `to`)
// can touch: the box around its four corners, widened by a pixel each side for rounding.
SDL_Rect boundsOf(const SDL_FRect& to, double angle, SDL_FPoint center) {
  const double cx = to.x + center.x, cy = to.y + center.y;
  double minX = to.x, maxX = to.x + to.w, minY = to.y, maxY = to.y + to.h;
  if (angle != 0) {
    // SDL's own turn: x' = c x - s y, y' = s x + c y about the centre.
    const double a = angle / kDegrees, c = std::cos(a), s = std::sin(a);
    const double xs[2] = {to.x - cx, to.x + to.w - cx}, ys[2] = {to.y - cy, to.y + to.h - cy};
    minX = minY = 1e30;
    maxX = maxY = -1e30;
    for (double x : xs)
      for (double y : ys) {
        const double px = c * x - s * y + cx, py = s * x + c * y + cy;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
      }
  }
  auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
  const int x0 = whole(std::floor(minX)) - 1, y0 = whole(std::floor(minY)) - 1;
  const int x1 = whole(std::ceil(maxX)) + 1, y1 = whole(std::ceil(maxY)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

// The window pixels where the part of the picture's source inside `visible` lands (with its
// placement: the same texels on the same pixels, turned about the same point), or an empty
// rectangle when none of the source is visible.
SDL_Rect visibleBounds(const DrawItem& item, const SDL_Rect& visible) {
  const SDL_Rect c = meet(item.from, visible);
  if (c.w <= 0 || c.h <= 0) return {0, 0, 0, 0};
  const SDL_Rect& f = item.from;
  if (c.x == f.x && c.y == f.y && c.w == f.w && c.h == f.h)
    return boundsOf(item.to, item.angle, item.center);
  const float kx = item.to.w / f.w, ky = item.to.h / f.h;
  // Mirrored, the source's top row lands at the bottom of the destination.
  const int rowsAbove = item.flip == SDL_FLIP_VERTICAL ? f.y + f.h - (c.y + c.h) : c.y - f.y;
  const SDL_FRect to{item.to.x + (c.x - f.x) * kx, item.to.y + rowsAbove * ky, c.w * kx, c.h * ky};
  const SDL_FPoint center{item.to.x + item.center.x - to.x, item.to.y + item.center.y - to.y};
  return boundsOf(to, item.angle, center);
}

// What buildFrame works with.
struct Builder {
  TextureCache& textures;
  const ViewFit& fit;
  SDL_Rect clip;
  bool crop;
  FrameList& out;
  std::vector<DrawnPicture>* record;
};

// Adds one picture: to the record always (when there is one), to the frame unless `hidden`.
// An opaque texture at full alpha is copied without blending (the same pixels). `steady`: a
// sprite (whose size seldom changes), not a particle.
void addPicture(Builder& b, const std::shared_ptr<Texture>& texture, const Sprite& sprite,
                const std::array<Vec3, 4>& corners, Color color, bool hidden, bool steady) {
  if (!texture || !(color.a > 0)) return;
  const SDL_Rect src = sourceRect(sprite, *texture);
  if (src.w <= 0 || src.h <= 0) return;
  Placement p;
  if (!placeCorners(corners, b.fit, p)) return;
  const TextureCache::View view = b.textures.view(texture);
  if (!view.gpu) return;
  const Uint8 r = channel(color.r), g = channel(color.g), bl = channel(color.b),
              a = channel(color.a);
  if (b.record) b.record->push_back({texture, src, p, r, g, bl, a});
  if (hidden) return;
  DrawItem item;
  item.gpu = view.gpu;
  item.serial = view.serial;
  item.revision = view.revision;
  item.from = src;
  item.to = p.dst;
  item.angle = p.angle;
  item.flip = p.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  SDL_Rect visible{view.visX, view.visY, view.visW, view.visH};
  // In a window not at the view's own size, an upright whole picture drawn at another size
  // than its own: its copy at the window's scale, 1:1 on whole pixels, when the cache has one.
  // (At the view's own size every picture is drawn as before, pixel for pixel.)
  const ViewFit& fit = b.fit;
  if (steady && p.angle == 0 && !p.mirrored && fit.box.w != fit.viewWidth && src.x == 0 &&
      src.y == 0 && src.w == texture->width() && src.h == texture->height()) {
    SDL_Rect at{};
    if (std::lround(p.dst.w) != src.w || std::lround(p.dst.h) != src.h) {
      const TextureCache::View copy = b.textures.scaledView(texture, p.dst, at);
      if (copy.gpu) {
        item.gpu = copy.gpu;
        item.serial = copy.serial;
        item.revision = 0;
        item.from = {0, 0, at.w, at.h};
        item.to = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
                   static_cast<float>(at.h)};
        visible = {copy.visX, copy.visY, copy.visW, copy.visH};
      }
    }
  }
  item.center = {item.to.w / 2, item.to.h / 2};
  item.r = r;
  item.g = g;
  item.b = bl;
  item.a = a;
  item.blend = view.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  // Cut: only the pixels under its visible texels are filled (drawn clipped to them).
  item.bounds = meet(
      b.crop ? visibleBounds(item, visible) : boundsOf(item.to, item.angle, item.center), b.clip);
  item.clipped = b.crop;
  if (item.bounds.w <= 0 || item.bounds.h <= 0) return;
  b.out.items.push_back(item);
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
Backdrop backdropOf(const Cover& c, const SDL_Rect& clip, int width, int height) {
  Backdrop out;
  out.covered = true;
  const int right = clip.x + clip.w, bottom = clip.y + clip.h;
  // The texels under the view's outermost columns and rows.
  const int c0 = texelAt(clip.x + 0.5f, c.dst.x, c.dst.w, c.src.x, c.src.w);
  const int c1 = texelAt(right - 0.5f, c.dst.x, c.dst.w, c.src.x, c.src.w);
  const int r0 = texelAt(clip.y + 0.5f, c.dst.y, c.dst.h, c.src.y, c.src.h);
  const int r1 = texelAt(bottom - 0.5f, c.dst.y, c.dst.h, c.src.y, c.src.h);
  if (clip.x > 0 || right < width) {
    out.bars[0] = {0, 0, clip.x, height};
    out.colours[0] = meanColour(c, c0, r0, 1, r1 - r0 + 1);
    out.bars[1] = {right, 0, width - right, height};
    out.colours[1] = meanColour(c, c1, r0, 1, r1 - r0 + 1);
  }
  if (clip.y > 0 || bottom < height) {
    out.bars[2] = {clip.x, 0, clip.w, clip.y};
    out.colours[2] = meanColour(c, c0, r0, c1 - c0 + 1, 1);
    out.bars[3] = {clip.x, bottom, clip.w, height - bottom};
    out.colours[3] = meanColour(c, c0, r1, c1 - c0 + 1, 1);
  }
  return out;
}

void addParticles(Builder& b, const ParticleEmitter& e, bool hidden) {
  if (!e.sprite || e.particles().empty()) return;
  const Sprite& sprite = *e.sprite;
  const float side = std::max(sprite.worldWidth(), sprite.worldHeight());
  if (!(side > 0)) return;
  const WorldRect local = sprite.localRect();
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
    addPicture(b, sprite.texture(), sprite, corners, c, hidden, false);
  }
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

bool DrawItem::operator==(const DrawItem& o) const {
  return gpu == o.gpu && serial == o.serial && revision == o.revision && from.x == o.from.x &&
         from.y == o.from.y && from.w == o.from.w && from.h == o.from.h && to.x == o.to.x &&
         to.y == o.to.y && to.w == o.to.w && to.h == o.to.h && angle == o.angle &&
         center.x == o.center.x && center.y == o.center.y && flip == o.flip && r == o.r &&
         g == o.g && b == o.b && a == o.a && blend == o.blend && clipped == o.clipped &&
         bounds.x == o.bounds.x && bounds.y == o.bounds.y && bounds.w == o.bounds.w &&
         bounds.h == o.bounds.h;
}

bool Backdrop::operator==(const Backdrop& o) const {
  if (covered != o.covered) return false;
  for (int i = 0; i < 4; ++i) {
    const SDL_Rect &x = bars[i], &y = o.bars[i];
    const SDL_Color &c = colours[i], &d = o.colours[i];
    if (x.x != y.x || x.y != y.y || x.w != y.w || x.h != y.h || c.r != d.r || c.g != d.g ||
        c.b != d.b)
      return false;
  }
  return true;
}

bool sameAds(const AdLayout& a, const AdLayout& b) {
  auto same = [](const WindowBox& x, const WindowBox& y) {
    return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
  };
  return a.banner == b.banner && a.interstitial == b.interstitial &&
         (!a.banner || same(a.bannerBox, b.bannerBox)) &&
         (!a.interstitial || (same(a.closeButton, b.closeButton) && same(a.view, b.view)));
}

void buildFrame(TextureCache& textures, World& world, const ViewFit& fit, const SDL_Rect& clip,
                int width, int height, const AdLayout& ads, bool crop, FrameList& out,
                std::vector<DrawnPicture>* record) {
  out.width = width;
  out.height = height;
  out.clip = clip;
  out.items.clear();
  out.ads = ads;
  out.valid = true;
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
  out.backdrop = covered ? backdropOf(cover, clip, width, height) : Backdrop{};
  Builder b{textures, fit, clip, crop, out, record};
  // With a record, the hidden pictures go into it too (a naive drawing would draw them).
  for (size_t i = record ? 0 : first; i < items.size(); ++i) {
    const Item& item = items[i];
    const bool hidden = i < first;
    if (item.emitter) {
      addParticles(b, *item.emitter, hidden);
      continue;
    }
    const SpriteRenderer& r = *item.renderer;
    addPicture(b, r.materialTexture(), *r.sprite, r.corners(), r.color, hidden, true);
  }
}

int drawFrameArea(SDL_Renderer* renderer, const FrameList& frame, const SDL_Rect& area) {
  const SDL_Rect a = meet(area, {0, 0, frame.width, frame.height});
  if (a.w <= 0 || a.h <= 0) return 0;
  // An empty clip rectangle would turn clipping off: every rectangle set here has an area.
  SDL_RenderSetClipRect(renderer, &a);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  if (frame.backdrop.covered) {
    for (int i = 0; i < 4; ++i) {
      const SDL_Rect& bar = frame.backdrop.bars[i];
      if (bar.w <= 0 || bar.h <= 0) continue;
      const SDL_Color c = frame.backdrop.colours[i];
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
      SDL_RenderFillRect(renderer, &bar);
    }
  } else {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &a);
  }
  const SDL_Rect view = meet(a, frame.clip);
  int drawn = 0;
  if (view.w > 0 && view.h > 0) {
    SDL_RenderSetClipRect(renderer, &view);
    SDL_Rect current = view;
    for (const DrawItem& it : frame.items) {
      if (!SDL_HasIntersection(&it.bounds, &view)) continue;
      // A cut picture is clipped to its visible part too: the same pixels as drawn whole
      // (clipping leaves each pixel's colour as it is), none filled for transparent texels.
      const SDL_Rect want = it.clipped ? meet(it.bounds, view) : view;
      if (want.x != current.x || want.y != current.y || want.w != current.w ||
          want.h != current.h) {
        SDL_RenderSetClipRect(renderer, &want);
        current = want;
      }
      SDL_SetTextureColorMod(it.gpu, it.r, it.g, it.b);
      SDL_SetTextureAlphaMod(it.gpu, it.a);
      SDL_SetTextureBlendMode(it.gpu, it.blend);
      if (SDL_RenderCopyExF(renderer, it.gpu, &it.from, &it.to, it.angle, &it.center, it.flip) == 0)
        ++drawn;
    }
    if (current.x != view.x || current.y != view.y || current.w != view.w || current.h != view.h)
      SDL_RenderSetClipRect(renderer, &view);
    drawAds(renderer, frame.ads);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  return drawn;
}

}  // namespace ov
