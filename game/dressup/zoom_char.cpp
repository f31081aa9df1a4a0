/*
 * Drives both zoom directions through one helper that starts a scale and a position tween as a
 * pair, with the creation position as the way back.
 */
#include "game/dressup/zoom_char.h"

#include "game/tools/active_to_play.h"

namespace ov {

void ZoomChar::describe(Describe<ZoomChar>& d) {
  d.field("NextItem", &ZoomChar::NextItem);
  d.method("ZoomIn", &ZoomChar::ZoomIn);
  d.method("ZoomOut", &ZoomChar::ZoomOut);
  d.method("next", &ZoomChar::next);
}

void ZoomChar::onCreate() {
  posDf = gameObject().position();
}

void ZoomChar::zoomTo(Vec3 scale, Vec3 position) {
  Tweens& tweens = world().tweens();
  // Stopped first, or an old ZoomIn and a new ZoomOut could both pull at the same scale and
  // position.
  tweens.kill(scaleTween_);
  tweens.kill(positionTween_);
  scaleTween_ = tweens.start(gameObject(), TweenProperty::LocalScale, scale, kTime);
  positionTween_ = tweens.start(gameObject(), TweenProperty::WorldPosition, position, kTime);
}

void ZoomChar::ZoomIn() {
  zoomTo(kScaleIn, kClose);
  invoke("next", kTime);
}

void ZoomChar::ZoomOut() {
  zoomTo(kScaleOut, posDf);
}

void ZoomChar::next() {
  if (ActiveToPlay* tool = NextItem.get()) tool->Active();
}

}  // namespace ov
