#include "game/face_mask/paint.h"

#include <algorithm>

#include "engine/input/pointer.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/mute.h"

namespace ov {

namespace {
constexpr float kPixelsPerUnit = 100;

// trunc(100 d) as an integer conversion does it, kept inside int's range (a brush that far
// away covers nothing either way).
int pixelOffset(float d) {
  const float p = kPixelsPerUnit * d;
  if (!(p > -1e8f)) return -100000000;  // also NaN
  if (p > 1e8f) return 100000000;
  return static_cast<int>(p);
}
}  // namespace

void Paint::describe(Describe<Paint>& d) {
  d.field("ClearAwake", &Paint::ClearAwake);
  d.field("TargetTexture", &Paint::TargetTexture);
  d.field("myType", &Paint::myType);
  d.field("RectPaint_Width", &Paint::RectPaint_Width);
  d.field("RectPaint_Height", &Paint::RectPaint_Height);
  d.field("CountPixels", &Paint::CountPixels);
  d.method("SetTargetBegin", &Paint::SetTargetBegin);
  d.method("ClearAll", &Paint::ClearAll);
  d.method("FillAll", &Paint::FillAll);
}

void Paint::onCreate() {
  // The loaded picture is shared by every user of the file for the life of the World: paint
  // into the renderer's own copy of it.
  if (auto* r = gameObject().getComponent<SpriteRenderer>()) texture = r->ownTexture();
  canvas_ = MaskCanvas(texture);
  CountPixels += canvas_.coloured();
  show();
}

void Paint::onStart() {
  if (ClearAwake) ClearAll();
}

void Paint::onUpdate() {
  if (paused(world())) return;
  if (myType == PaintType::Draw)
    PaintTexture(TargetBegin.get());
  else if (myType == PaintType::Clear)
    ClearTexure(TargetBegin.get());
}

void Paint::SetTargetBegin(GameObject* target) {
  TargetBegin = target ? target->handle() : Handle<GameObject>();
}

void Paint::SetTargetTexture(std::shared_ptr<Texture> target) {
  TargetTexture = std::move(target);
}

void Paint::ClearAll() {
  canvas_.clearAll();
  show();
}

void Paint::FillAll() {}

float Paint::CheckPixel() {
  if (CountPixels == 0) {
    if (!warnedNoCount_)
      world().log("Paint: '" + gameObject().name() +
                  "' had no fully coloured pixel when created; its coverage reads 0");
    warnedNoCount_ = true;
    return 0;
  }
  return static_cast<float>(canvas_.coloured()) * 100.0f / static_cast<float>(CountPixels);
}

Vec3 Paint::brushCentre(GameObject* target) {
  return target ? target->position() : worldPointer(world());
}

PixelRect Paint::brushAt(Vec3 centre) const {
  const Vec3 here = gameObject().position();
  const int w = texture ? texture->width() : 0;
  const int h = texture ? texture->height() : 0;
  // Integer conversions truncate towards zero, on both sides of the centre.
  const int cx = pixelOffset(centre.x - here.x) + w / 2;
  const int cy = pixelOffset(centre.y - here.y) + h / 2;
  // Halves past any picture's side cover no more pixels; capped, the sums cannot overflow.
  const int hw = std::min(RectPaint_Width / 2, Texture::kMaxSide);
  const int hh = std::min(RectPaint_Height / 2, Texture::kMaxSide);
  return {cx - hw, cy - hh, 2 * hw, 2 * hh};
}

void Paint::PaintTexture(GameObject* target) {
  if (!texture || !TargetTexture) return;
  canvas_.draw(brushAt(brushCentre(target)), *TargetTexture);
  show();
}

void Paint::ClearTexure(GameObject* target) {
  if (!texture) return;
  canvas_.clear(brushAt(brushCentre(target)));
  show();
}

void Paint::show() {
  if (!texture) return;
  texture->apply();
  // Shown by the renderer: its own copy already is what it draws; a picture that something
  // else put on the renderer since is replaced by this one as its material texture.
  if (auto* r = gameObject().getComponent<SpriteRenderer>())
    if (r->materialTexture() != texture) r->setMaterialTexture(texture);
}

}  // namespace ov
