/*
 * Sets the drawing order of the object's own renderers at creation and can schedule the object's
 * end; the two options work independently of each other.
 */
#include "game/hints/sorting_layer.h"

#include "engine/fx/particle_emitter.h"
#include "engine/render/sprite_renderer.h"

namespace ov {

void SortingLayer::describe(Describe<SortingLayer>& d) {
  d.field("IsSortLayer", &SortingLayer::IsSortLayer);
  d.field("layerName", &SortingLayer::layerName);
  d.field("IsDestroy", &SortingLayer::IsDestroy);
  d.field("layer", &SortingLayer::layer);
  d.field("timeLife", &SortingLayer::timeLife);
  d.method("Kill", &SortingLayer::Kill);
}

void SortingLayer::onCreate() {
  if (IsSortLayer) {
    const std::string name = layerName.empty() ? std::string(kDefaultLayer) : layerName;
    GameObject& o = gameObject();
    // Walks all components instead of stopping at the first match, so an object with a sprite and
    // an emitter gets both set. The cast gives null for any other kind of component, which is
    // passed over.
    for (size_t i = 0; i < o.componentCount(); ++i) {
      Component* c = o.componentAt(i);
      if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
        sprite->sortingOrder = layer;
        sprite->setSortingLayer(name);
      } else if (auto* emitter = dynamic_cast<ParticleEmitter*>(c)) {
        emitter->sortingOrder = layer;
        emitter->sortingLayer = name;
      }
    }
  }
  if (IsDestroy) invoke("Kill", timeLife);
}

void SortingLayer::Kill() {
  world().destroy(gameObject());
}

}  // namespace ov
