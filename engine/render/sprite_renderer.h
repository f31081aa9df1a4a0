// SpriteRenderer: draws its object's sprite, tinted by a colour, in a sorting layer.
//
// Scene fields (registered as "SpriteRenderer"):
//   "sprite"          a sprite (see sprite.h) or null (draws nothing)
//   "color"           RGBA floats, default [1, 1, 1, 1]; the alpha is the picture's opacity
//   "sortingLayer"    a layer name of config "engine.sortingLayers" (default
//                     ["Default", "Particle", "UI"], drawn in that order); an unknown name is
//                     logged once and drawn as "Default"
//   "sortingOrder"    order within the layer, lower first
//   "flipX", "flipY"  mirror the picture about the object's position
//   "materialTexture" a picture to draw with instead of the sprite's texture (optional)
// and the component's enabled flag.
//
// Drawing order, back to front: sorting layer index, then sorting order, then z of the world
// position with larger z farther (drawn first, as with a camera looking down +z), then scene
// order (later objects on top). The pointer dispatcher uses the same order to find the topmost
// object.
//
// The sprite is drawn at its object's world transform: its pivot on the world position,
// scaled by the world scale, rotated by the world rotation.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/render/sprite.h"

namespace ov {

class RenderSystem;

// Where a renderer stands in the drawing order.
struct SortKey {
  int layer = 0;
  int order = 0;
  float z = 0;

  // a < b when a is drawn before (behind) b: lower layer, then lower order, then larger z.
  friend bool operator<(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;
  }
  bool operator==(const SortKey&) const = default;
};

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color;
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  const std::string& sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(const std::string& name);
  // The layer's index in the configured list (the "Default" index for an unknown name; the
  // first use of an unknown name logs one line). O(layers) the first time after a change.
  int sortingLayerIndex() const;
  // Layer index, sorting order and world z. Costs a walk up the parent chain.
  SortKey sortKey() const;

  // The texture drawn with: the material texture when set, else the sprite's (nullptr when
  // neither). The sprite's rectangle is cut from whichever it is.
  std::shared_ptr<Texture> materialTexture() const;
  void setMaterialTexture(std::shared_ptr<Texture> texture) {
    materialTexture_ = std::move(texture);
  }

  // This renderer's own copy of the texture it draws with, for a behaviour that writes pixels
  // (a paint mask, a downloaded picture changed in place). Loaded textures are shared by
  // every sprite cut from them for the life of the World, so writing one in place would
  // change every user and the next visit of the scene; the copy leaves them alone.
  //   - The first call copies the drawn texture (the material texture when set, else the
  //     sprite's) and draws with the copy: the material texture is replaced by it, or the
  //     sprite is cut again from it (same rectangle, pivot, pixels per unit and name).
  //   - Later calls return the same copy while it is still what the renderer draws with;
  //     after the sprite or material texture was replaced by another, the next call copies
  //     that one.
  //   - The copy lives as long as the renderer: it is freed with its object (at the end of
  //     the frame that destroys it), unless a behaviour keeps its own pointer to it.
  //   - A copy of this object (World::instantiate) starts drawing this same copy; it gets
  //     its own when it calls ownTexture() itself.
  // nullptr when the renderer draws no texture. O(w h) and allocates on a copy; O(1) after.
  std::shared_ptr<Texture> ownTexture();
  // True while the renderer draws with a copy made by ownTexture().
  bool ownsTexture() const;

  // World positions of the sprite's four corners, in the picture's order: the corner showing
  // the rectangle's lower-left pixel first, then lower-right, upper-right, upper-left (flips
  // move them). All four sit at the object's position when there is no sprite.
  std::array<Vec3, 4> corners() const;
  // The axis-aligned world rectangle around corners().
  WorldRect bounds() const;

  static void describe(Describe<SpriteRenderer>& d);
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderSystem;
  friend std::vector<SpriteRenderer*> drawList(World& world);
  std::string sortingLayer_ = "Default";
  std::shared_ptr<Texture> materialTexture_;
  std::shared_ptr<Texture> ownTexture_;  // the copy made by ownTexture(), if any
  // Cached layer index, valid while layerVersion_ matches the system's layer list.
  mutable int layerIndex_ = -1;
  mutable uint64_t layerVersion_ = 0;
  // Place in RenderSystem's list of live renderers (-1 when not in it) and a tie-breaker for
  // two renderers on one object.
  int liveIndex_ = -1;
  uint64_t sequence_ = 0;
};

// Every active, enabled renderer with a sprite, back to front (the order above). O(n log n)
// in the live renderers; with no RenderSystem it scans every object.
std::vector<SpriteRenderer*> drawList(World& world);

}  // namespace ov
