// Sprites: a rectangle of a texture with a pivot, shown at a number of pixels per world unit.
//
// The rectangle is in the texture's pixel coordinates: x, y of its lower-left pixel (origin at
// the picture's lower-left corner, y upward), width and height. The pivot is the point of the
// rectangle that sits on its object's position, normalised: (0, 0) the lower-left corner,
// (0.5, 0.5) the centre (the default), (1, 1) the upper-right corner. At 100 pixels per unit
// (config "engine.pixelsPerUnit") a 600 x 1000 picture is 6 x 10 world units.
//
// A sprite does not copy its texture: writing the texture's pixels changes every sprite cut
// from it. A sprite never changes once made, except for its name.
//
// As a described field, std::shared_ptr<Sprite> reads either a picture path, the whole
// picture with its pivot at the centre:
//     "sprite": "art/ui/btn_play.png"
// or an object cutting a rectangle (every key but "texture" is optional):
//     "sprite": { "texture": "art/sheet.png", "rect": [0, 64, 64, 64], "pivot": [0.5, 0],
//                 "pixelsPerUnit": 100, "name": "tile_0" }
// or null for no sprite. The name is the given "name", else the picture path's file name
// without extension ("btn_play"); the scenario runner compares sprites by it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/describe.h"
#include "engine/render/texture.h"

namespace ov {

class World;

// A normalised point of a sprite's rectangle.
struct Pivot {
  float x = 0.5f, y = 0.5f;
  bool operator==(const Pivot&) const = default;
};

// An axis-aligned rectangle in world units.
struct WorldRect {
  float left = 0, bottom = 0, right = 0, top = 0;

  float width() const { return right - left; }
  float height() const { return top - bottom; }
  bool contains(Vec3 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100;

  // A sprite of `rect` of `texture`; nullptr when spriteProblem() finds one. An empty name
  // takes the texture's name.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, PixelRect rect,
                                        Pivot pivot = {},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit,
                                        std::string name = "");
  // The whole texture, pivot at the centre.
  static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture,
                                       float pixelsPerUnit = kDefaultPixelsPerUnit);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const PixelRect& rect() const { return rect_; }
  Pivot pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Size in world units (rect size / pixels per unit).
  float worldWidth() const { return rect_.w / pixelsPerUnit_; }
  float worldHeight() const { return rect_.h / pixelsPerUnit_; }
  // The rectangle in the object's own space, unscaled: the pivot at (0, 0).
  WorldRect localRect() const;

 private:
  Sprite() = default;
  std::shared_ptr<Texture> texture_;
  PixelRect rect_;
  Pivot pivot_;
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
  std::string name_;
};

// Why a sprite cannot be made from these values ("rectangle [30, 0, 10, 10] leaves the 37 x 23
// picture"), or empty when it can.
std::string spriteProblem(const Texture* texture, const PixelRect& rect, Pivot pivot,
                          float pixelsPerUnit);

// The pixels-per-unit setting of the World's config ("engine.pixelsPerUnit", default 100).
float configuredPixelsPerUnit(World& world);

// Reads a sprite from its scene JSON form (above), loading the texture through the World's
// assets. null gives an empty pointer and true; false with a reason in `err` on bad input.
bool spriteFromJson(World& world, const Json& j, std::shared_ptr<Sprite>& out, std::string& err);

template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static const char* name() { return "sprite"; }
  static bool load(std::shared_ptr<Sprite>& out, const Json& j, LoadContext& ctx,
                   std::string& err) {
    return spriteFromJson(ctx.world, j, out, err);
  }
  static void copy(std::shared_ptr<Sprite>& dst, const std::shared_ptr<Sprite>& src, CopyContext&) {
    dst = src;
  }
};

}  // namespace ov
