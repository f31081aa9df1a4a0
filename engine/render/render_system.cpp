/*
 * Keeps a World's table of sorting layers and an unordered array of its enabled renderers. The
 * layers are read from the config at registration and can be replaced later; a replacement raises
 * a version that renderers compare with their cached index. A renderer stores its own slot in the
 * array, so joining and leaving need no search.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"

namespace ov {

RenderSystem::RenderSystem(std::vector<std::string> layers) {
  setSortingLayers(std::move(layers));
}

std::vector<std::string> RenderSystem::layersFromConfig(World& world) {
  const Json* j = world.config().find("engine.sortingLayers");
  if (!j) return defaultLayers();
  std::vector<std::string> layers;
  bool ok = j->is_array() && !j->empty();
  if (ok)
    for (const Json& name : *j) {
      if (!name.is_string()) {
        ok = false;
        break;
      }
      layers.push_back(name.get<std::string>());
    }
  if (!ok) {
    world.log(
        "config engine.sortingLayers: expected an array of layer names; using Default, "
        "Particle, UI");
    return defaultLayers();
  }
  return layers;
}

void RenderSystem::setSortingLayers(std::vector<std::string> layers) {
  layers_ = std::move(layers);
  auto it = std::find(layers_.begin(), layers_.end(), "Default");
  // {"Back", "Default", "UI"} gives 1.
  defaultIndex_ = it == layers_.end() ? 0 : static_cast<int>(it - layers_.begin());
  ++layerVersion_;
}

int RenderSystem::layerIndex(World& world, const std::string& name) {
  auto it = std::find(layers_.begin(), layers_.end(), name);
  if (it != layers_.end()) return static_cast<int>(it - layers_.begin());
  // setSortingLayers() does not clear the set, so a name logged once stays quiet.
  if (reportedUnknown_.insert(name).second)
    world.log("unknown sorting layer '" + name + "': drawn in the Default layer");
  return defaultIndex_;
}

void RenderSystem::add(SpriteRenderer& r) {
  if (r.liveIndex_ >= 0) return;
  // Kept when the renderer leaves and rejoins, so ties keep their order.
  if (r.sequence_ == 0) r.sequence_ = nextSequence_++;
  r.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&r);
}

void RenderSystem::remove(SpriteRenderer& r) {
  if (r.liveIndex_ < 0) return;
  const size_t i = static_cast<size_t>(r.liveIndex_);
  // The last entry fills the gap. When r is itself last, the next line rewrites its own index, so
  // the reset to -1 must come at the end.
  live_[i] = live_.back();
  live_[i]->liveIndex_ = static_cast<int>(i);
  live_.pop_back();
  r.liveIndex_ = -1;
}

void registerRender(World& world) {
  world.registry().add<SpriteRenderer>("SpriteRenderer");
  world.addSubsystem(std::make_unique<RenderSystem>(RenderSystem::layersFromConfig(world)));
}

}  // namespace ov
