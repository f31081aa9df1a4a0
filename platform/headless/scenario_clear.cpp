// `expect clear NAME`: what a child must see and touch lies in the view, clear of the banner
// (docs/scenarios.md).
//
// The drawn rectangle of an object is the smallest world rectangle around the pixels that it
// and its active children draw: every active, enabled sprite renderer with a picture, each
// taken as the part of its picture whose pixels have alpha at least one half (a picture's
// transparent margin is not seen), placed by the renderer's corners (world scale, rotation and
// flips). The view is the main camera's visible area; whatever the window's shape, the
// letterbox bars lie outside it. The banner is the one the front ends draw: the test network's
// banner on screen, in engine/ads bannerRect(). Edges may touch (half a pixel of slack).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "platform/headless/scenario.h"

namespace ov {

namespace {

constexpr float kSlack = 0.005f;  // world units: half a pixel at 100 pixels a unit

WorldRect united(const std::optional<WorldRect>& a, const WorldRect& b) {
  if (!a) return b;
  return {std::min(a->left, b.left), std::min(a->bottom, b.bottom), std::max(a->right, b.right),
          std::max(a->top, b.top)};
}

// The world rectangle around the renderer's pixels of alpha one half or more; nothing when
// its picture has none. O(w h) of the sprite's rectangle.
std::optional<WorldRect> seenRect(const SpriteRenderer& r) {
  const auto tex = r.materialTexture();
  if (!tex || !r.sprite) return std::nullopt;
  const PixelRect whole = r.sprite->rect();  // what corners() span
  const PixelRect rect = whole.clipped(tex->bounds());
  if (rect.empty()) return std::nullopt;
  const PixelRect rows = tex->storageRect(rect);
  const auto& px = tex->rgba();
  int x0 = rect.w, x1 = -1, y0 = rect.h, y1 = -1;  // in the rectangle, y up from its bottom
  for (int row = 0; row < rows.h; ++row) {
    const int y = rect.h - 1 - row;
    const size_t start = (static_cast<size_t>(rows.y + row) * tex->width() + rows.x) * 4;
    for (int x = 0; x < rect.w; ++x)
      if (px[start + static_cast<size_t>(x) * 4 + 3] >= 128) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  if (x1 < 0) return std::nullopt;
  // corners(): the lower-left pixel's corner, lower-right, upper-right, upper-left.
  const auto c = r.corners();
  const Vec3 across = c[1] - c[0], up = c[3] - c[0];
  std::optional<WorldRect> out;
  const float dx = float(rect.x - whole.x), dy = float(rect.y - whole.y);
  for (float u : {(dx + x0) / whole.w, (dx + x1 + 1) / whole.w})
    for (float v : {(dy + y0) / whole.h, (dy + y1 + 1) / whole.h}) {
      const Vec3 p = c[0] + across * u + up * v;
      out = united(out, WorldRect{p.x, p.y, p.x, p.y});
    }
  return out;
}

std::optional<WorldRect> drawnRect(GameObject& root) {
  std::optional<WorldRect> out;
  std::vector<GameObject*> todo{&root};
  while (!todo.empty()) {
    GameObject* g = todo.back();
    todo.pop_back();
    if (!g->activeInHierarchy()) continue;
    for (auto* r : g->getComponents<SpriteRenderer>())
      if (r->enabled() && !r->destroyed())
        if (auto s = seenRect(*r)) out = united(out, *s);
    for (auto* k : g->children()) todo.push_back(k);
  }
  return out;
}

std::string text(const WorldRect& r) {
  char b[128];
  std::snprintf(b, sizeof b, "x %.2f..%.2f y %.2f..%.2f", r.left, r.right, r.bottom, r.top);
  return b;
}

bool overlaps(const WorldRect& a, const WorldRect& b) {
  return a.left < b.right - kSlack && b.left < a.right - kSlack && a.bottom < b.top - kSlack &&
         b.bottom < a.top - kSlack;
}

}  // namespace

void ScenarioRunner::addClearLine() {
  expectations_["clear"] = [this](const Args& a, std::string& seen) {
    if (a.size() != 1) return seen = "usage: expect clear NAME", false;
    GameObject* o = anyNamed(a[0]);
    if (!o) return seen = "no object '" + a[0] + "'", false;
    if (!o->activeInHierarchy()) return seen = "inactive", false;
    const auto drawn = drawnRect(*o);
    if (!drawn) return seen = "nothing drawn", false;
    const Projection p = Camera::mainProjection(world_);
    const WorldRect view{p.center.x - p.halfWidth(), p.center.y - p.halfHeight,
                         p.center.x + p.halfWidth(), p.center.y + p.halfHeight};
    if (drawn->left < view.left - kSlack || drawn->right > view.right + kSlack ||
        drawn->bottom < view.bottom - kSlack || drawn->top > view.top + kSlack)
      return seen = "drawn " + text(*drawn) + ", out of the view " + text(view), false;
    const TestAdNetwork* net = Ads::testNetwork(world_);
    if (const BannerAd* b = net ? net->visibleBanner() : nullptr) {
      const AdRect r = bannerRect(b->size(), b->position(), p.viewWidth, p.viewHeight);
      const Vec3 topLeft = p.screenToWorld({r.x, r.y, 0});
      const Vec3 bottomRight = p.screenToWorld({r.x + r.w, r.y + r.h, 0});
      const WorldRect banner{topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
      if (overlaps(*drawn, banner))
        return seen = "drawn " + text(*drawn) + ", under the banner " + text(banner), false;
    }
    return true;
  };
}

}  // namespace ov
