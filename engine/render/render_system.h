// RenderSystem: the render module's per-World state: the sorting layers and the list of live
// sprite renderers that drawList() sorts.
//
// A renderer joins the list when it becomes enabled on an active object (onEnable) and
// leaves it when that ends (onDisable, which also precedes its destruction), in O(1), so a
// frame's draw list never scans objects that draw nothing.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"

namespace ov {

class SpriteRenderer;
class World;

class RenderSystem : public Subsystem {
 public:
  static std::vector<std::string> defaultLayers() { return {"Default", "Particle", "UI"}; }

  explicit RenderSystem(std::vector<std::string> layers = defaultLayers());
  // The layers of config "engine.sortingLayers" (an array of names), or the defaults when the
  // setting is absent or malformed (malformed: one log line).
  static std::vector<std::string> layersFromConfig(World& world);

  const std::vector<std::string>& sortingLayers() const { return layers_; }
  // Replaces the layers; renderers look their index up again.
  void setSortingLayers(std::vector<std::string> layers);
  // Index of `name`; an unknown name gives the "Default" index (0 when there is none) and is
  // logged the first time it is seen.
  int layerIndex(World& world, const std::string& name);
  // Bumped by setSortingLayers.
  uint64_t layerVersion() const { return layerVersion_; }

  // Renderers enabled on active objects, in no particular order.
  const std::vector<SpriteRenderer*>& liveRenderers() const { return live_; }

 private:
  friend class SpriteRenderer;
  void add(SpriteRenderer& r);
  void remove(SpriteRenderer& r);

  std::vector<std::string> layers_;
  int defaultIndex_ = 0;
  uint64_t layerVersion_ = 1;
  std::set<std::string> reportedUnknown_;
  std::vector<SpriteRenderer*> live_;
  uint64_t nextSequence_ = 1;
};

}  // namespace ov
