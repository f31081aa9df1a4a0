/*
 * Turns a texture, a pixel rectangle, a pivot and a scale into a sprite, from code or from scene
 * JSON. Both JSON forms load the texture through the World's assets and end in Sprite::create,
 * which refuses whatever spriteProblem() objects to. The object form asks spriteProblem() itself
 * first, because create() returns only nullptr and no reason.
 */
#include "engine/render/sprite.h"

#include <cmath>
#include <filesystem>

#include "engine/core/world.h"

namespace ov {

namespace {

// "art/ui/btn_play.png" -> "btn_play"
std::string pathStem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

std::string rectText(const PixelRect& r) {
  // Appends rather than a chain of operator+ (which trips a false -Wrestrict in g++ 12 -O2).
  std::string out = "[";
  for (int v : {r.x, r.y, r.w, r.h}) {
    if (out.size() > 1) out += ", ";
    out += std::to_string(v);
  }
  out += "]";
  return out;
}

// The message is set before the checks so that each failing return has it. It stays in `err` on
// success too, so go by the result, not by the text.
bool readRect(const Json& j, PixelRect& out, std::string& err) {
  err = "rect: expected [x, y, width, height] in whole pixels";
  if (!j.is_array() || j.size() != 4) return false;
  int v[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!j[i].is_number_integer()) return false;
    const long long n = j[i].get<long long>();
    // Tested while still a long long: 4294967297 narrowed to int first would pass as 1.
    if (n < -Texture::kMaxSide || n > Texture::kMaxSide) return false;
    v[i] = static_cast<int>(n);
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool readNumber(const Json& j, float& out) {
  return jsonFloat(j, out);
}

// No 0 to 1 limit is applied: a y of -1 puts the pivot one sprite height below the lower edge.
bool readPivot(const Json& j, Pivot& out, std::string& err) {
  err = "pivot: expected [x, y] (0.5, 0.5 is the centre)";
  if (!j.is_array() || j.size() != 2) return false;
  return readNumber(j[0], out.x) && readNumber(j[1], out.y);
}

// Unknown keys are errors, so a misspelt "pixelPerUnit" is reported instead of silently leaving
// the default. `out` is written only at the very end, so a failure keeps the caller's old sprite.
bool spriteFromObject(World& world, const Json& j, std::shared_ptr<Sprite>& out, std::string& err) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "texture" && k != "rect" && k != "pivot" && k != "pixelsPerUnit" && k != "name") {
      err = "unknown key '" + k + "' (a sprite has texture, rect, pivot, pixelsPerUnit, name)";
      return false;
    }
  }
  if (!j.contains("texture") || !j["texture"].is_string()) {
    err = "texture: expected a picture path";
    return false;
  }
  auto texture = assetsOf(world).get<Texture>(world, j["texture"].get<std::string>(), err);
  if (!texture) return false;
  // Start from the defaults; an optional key that is present overwrites just its own value.
  PixelRect rect = texture->bounds();
  Pivot pivot;
  float ppu = configuredPixelsPerUnit(world);
  std::string name;
  if (j.contains("rect") && !readRect(j["rect"], rect, err)) return false;
  if (j.contains("pivot") && !readPivot(j["pivot"], pivot, err)) return false;
  if (j.contains("pixelsPerUnit") && !readNumber(j["pixelsPerUnit"], ppu)) {
    err = "pixelsPerUnit: expected a number";
    return false;
  }
  if (j.contains("name")) {
    if (!j["name"].is_string()) {
      err = "name: expected text";
      return false;
    }
    name = j["name"].get<std::string>();
  }
  // Also clears the text that readRect and readPivot leave behind when they succeed.
  err = spriteProblem(texture.get(), rect, pivot, ppu);
  if (!err.empty()) return false;
  if (name.empty()) name = pathStem(j["texture"].get<std::string>());
  out = Sprite::create(std::move(texture), rect, pivot, ppu, std::move(name));
  return true;
}

}  // namespace

std::string spriteProblem(const Texture* texture, const PixelRect& rect, Pivot pivot,
                          float pixelsPerUnit) {
  if (!texture) return "no texture";
  if (rect.empty()) return "rectangle " + rectText(rect) + " is empty";
  // Clipping leaves a rectangle inside the picture unchanged. In a 37 x 23 picture, [30, 0, 10,
  // 10] clips to [30, 0, 7, 10], which differs.
  if (rect.clipped(texture->bounds()) != rect)
    return "rectangle " + rectText(rect) + " leaves the " + std::to_string(texture->width()) +
           " x " + std::to_string(texture->height()) + " picture";
  if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return "pivot is not a finite point";
  // NaN <= 0 is false, so the comparison alone would let NaN through.
  if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0) return "pixels per unit must be above 0";
  return {};
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, PixelRect rect,
                                       Pivot pivot, float pixelsPerUnit, std::string name) {
  if (!spriteProblem(texture.get(), rect, pivot, pixelsPerUnit).empty()) return nullptr;
  auto s = std::shared_ptr<Sprite>(new Sprite());
  // Must come before the texture pointer is moved away on the next line.
  s->name_ = name.empty() ? texture->name() : std::move(name);
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  return s;
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  if (!texture) return nullptr;
  // Taken before the call: argument order is unspecified, so bounds() inside it could read a
  // moved-from pointer.
  const PixelRect r = texture->bounds();
  return create(std::move(texture), r, Pivot{}, pixelsPerUnit);
}

WorldRect Sprite::localRect() const {
  const float w = worldWidth(), h = worldHeight();
  // A 600 x 1000 rectangle at 100 pixels per unit with pivot (0.5, 0) gives left -3, bottom 0,
  // right 3, top 10.
  return {-pivot_.x * w, -pivot_.y * h, (1 - pivot_.x) * w, (1 - pivot_.y) * h};
}

float configuredPixelsPerUnit(World& world) {
  const float ppu =
      world.config().get<float>("engine.pixelsPerUnit", Sprite::kDefaultPixelsPerUnit);
  // Callers divide by this, so zero, negative and non-finite settings fall back to the default,
  // without a log line.
  return std::isfinite(ppu) && ppu > 0 ? ppu : Sprite::kDefaultPixelsPerUnit;
}

bool spriteFromJson(World& world, const Json& j, std::shared_ptr<Sprite>& out, std::string& err) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (j.is_object()) return spriteFromObject(world, j, out, err);
  if (!j.is_string()) {
    err = "expected a picture path or a sprite object {\"texture\": ..., \"rect\": ...}";
    return false;
  }
  const std::string path = j.get<std::string>();
  auto texture = assetsOf(world).get<Texture>(world, path, err);
  if (!texture) return false;
  const PixelRect whole = texture->bounds();
  // Not checked for nullptr: the rectangle is the picture's own bounds, the pivot is the centre
  // and the scale is positive, so create() has nothing to refuse.
  out = Sprite::create(std::move(texture), whole, Pivot{}, configuredPixelsPerUnit(world),
                       pathStem(path));
  return true;
}

}  // namespace ov
