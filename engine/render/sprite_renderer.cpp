/*
 * Works out what a renderer draws with, where its corners fall and in what order renderers are
 * drawn. drawList() gathers candidates, takes one sort key from each and sorts them back to front;
 * the layer part of the key is a cached lookup tied to RenderSystem's version. Ownership of a
 * texture copy is judged by comparing it with what materialTexture() returns now, so replacing the
 * sprite or material texture needs no extra bookkeeping.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace ov {

void SpriteRenderer::describe(Describe<SpriteRenderer>& d) {
  d.field("sprite", &SpriteRenderer::sprite);
  d.field("color", &SpriteRenderer::color);
  d.field("sortingLayer", &SpriteRenderer::sortingLayer_);
  d.field("sortingOrder", &SpriteRenderer::sortingOrder);
  d.field("flipX", &SpriteRenderer::flipX);
  d.field("flipY", &SpriteRenderer::flipY);
  d.field("materialTexture", &SpriteRenderer::materialTexture_);
}

void SpriteRenderer::setSortingLayer(const std::string& name) {
  if (name == sortingLayer_) return;
  sortingLayer_ = name;
  // Forces a new lookup although the layer version still matches.
  layerIndex_ = -1;
}

int SpriteRenderer::sortingLayerIndex() const {
  RenderSystem* sys = world().subsystem<RenderSystem>();
  if (!sys) {
    // No render module set up: the default layers, without the log line.
    const auto layers = RenderSystem::defaultLayers();
    auto it = std::find(layers.begin(), layers.end(), sortingLayer_);
    // "Default" is first in the default layers, so 0 is its index.
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
  }
  // Stale after a rename (-1) or after the layers were replaced (version). The system's version is
  // never 0, so a fresh cache cannot match.
  if (layerIndex_ < 0 || layerVersion_ != sys->layerVersion()) {
    layerIndex_ = sys->layerIndex(world(), sortingLayer_);
    layerVersion_ = sys->layerVersion();
  }
  return layerIndex_;
}

SortKey SpriteRenderer::sortKey() const {
  return {sortingLayerIndex(), sortingOrder, gameObject().position().z};
}

std::shared_ptr<Texture> SpriteRenderer::materialTexture() const {
  if (materialTexture_) return materialTexture_;
  return sprite ? sprite->texture() : nullptr;
}

bool SpriteRenderer::ownsTexture() const {
  // Without the first test, a renderer that draws nothing would compare null with null and count
  // as an owner.
  return ownTexture_ && materialTexture() == ownTexture_;
}

std::shared_ptr<Texture> SpriteRenderer::ownTexture() {
  if (ownsTexture()) return ownTexture_;
  std::shared_ptr<Texture> drawn = materialTexture();
  if (!drawn) return nullptr;
  auto copy = drawn->clone();
  if (materialTexture_) {
    materialTexture_ = copy;
  } else {
    // Other renderers may hold the same sprite, so this one gets a new sprite over the copy and
    // theirs stays as it is.
    auto cut = Sprite::create(copy, sprite->rect(), sprite->pivot(), sprite->pixelsPerUnit(),
                              sprite->name());
    if (!cut) return nullptr;  // cannot happen: the copy has the original's size
    sprite = std::move(cut);
  }
  ownTexture_ = std::move(copy);
  return ownTexture_;
}

std::array<Vec3, 4> SpriteRenderer::corners() const {
  const GameObject& o = gameObject();
  if (!sprite) {
    const Vec3 p = o.position();
    return {p, p, p, p};
  }
  WorldRect r = sprite->localRect();
  // Mirroring about the pivot negates and swaps the edges: left -1, right 3 becomes left -3, right
  // 1. x0 below is then 1, so the picture's left edge lands on the right.
  if (flipX) r = {-r.right, r.bottom, -r.left, r.top};
  if (flipY) r = {r.left, -r.top, r.right, -r.bottom};
  // Picture corners: a flip puts the picture's left edge on the rectangle's right.
  const float x0 = flipX ? r.right : r.left, x1 = flipX ? r.left : r.right;
  const float y0 = flipY ? r.top : r.bottom, y1 = flipY ? r.bottom : r.top;
  return {o.transformPoint({x0, y0, 0}), o.transformPoint({x1, y0, 0}),
          o.transformPoint({x1, y1, 0}), o.transformPoint({x0, y1, 0})};
}

WorldRect SpriteRenderer::bounds() const {
  const auto c = corners();
  // Starts at a real corner; starting from zeros would stretch the box to the world origin.
  WorldRect b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec3& p : c) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
  }
  return b;
}

void SpriteRenderer::onEnable() {
  if (auto* sys = world().subsystem<RenderSystem>()) sys->add(*this);
}

void SpriteRenderer::onDisable() {
  if (auto* sys = world().subsystem<RenderSystem>()) sys->remove(*this);
}

std::vector<SpriteRenderer*> drawList(World& world) {
  std::vector<SpriteRenderer*> candidates;
  if (auto* sys = world.subsystem<RenderSystem>()) {
    candidates = sys->liveRenderers();
  } else {
    for (GameObject* o : world.objects())
      for (SpriteRenderer* r : o->getComponents<SpriteRenderer>()) candidates.push_back(r);
  }
  // The key is stored because sortKey() walks up the parent chain and a sort compares an entry
  // many times.
  struct Entry {
    SortKey key;
    uint64_t serial;
    uint64_t sequence;
    SpriteRenderer* renderer;
  };
  std::vector<Entry> entries;
  entries.reserve(candidates.size());
  // The live list also holds renderers without a sprite, and the full scan also finds disabled
  // ones.
  for (SpriteRenderer* r : candidates)
    if (r->sprite && r->isActiveAndEnabled())
      entries.push_back({r->sortKey(), r->gameObject().serial(), r->sequence_, r});
  // Only RenderSystem::add() hands out sequences. Without a system they are all 0, and the stable
  // sort keeps one object's renderers in the order they were gathered.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.key < b.key) return true;
    if (b.key < a.key) return false;
    if (a.serial != b.serial) return a.serial < b.serial;
    return a.sequence < b.sequence;
  });
  std::vector<SpriteRenderer*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.renderer);
  return out;
}

}  // namespace ov
