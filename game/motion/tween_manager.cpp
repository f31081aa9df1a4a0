/*
 * Slides an object to one of two places and can destroy it on arrival. Both moves go through
 * moveTo, which stores the choice in destroy; the end of the tween calls Kill, which reads it.
 */
#include "game/motion/tween_manager.h"

namespace ov {

void TweenManager::describe(Describe<TweenManager>& d) {
  d.field("posNew", &TweenManager::posNew);
  d.method("MoveToNewPosition", &TweenManager::MoveToNewPosition);
  d.method("MoveToPositionDefault", &TweenManager::MoveToPositionDefault);
  d.method("Kill", &TweenManager::Kill);
  d.method("SetPositionDefault", &TweenManager::SetPositionDefault);
}

void TweenManager::onCreate() {
  posDf = gameObject().position();
}

void TweenManager::moveTo(Vec3 local, bool des) {
  // Kept in a field because Kill takes no argument, so Kill acts on the choice of the latest move.
  destroy = des;
  world().tweens().start(
      gameObject(), TweenProperty::LocalPosition, local, 1, [this] { Kill(); }, handle());
}

void TweenManager::MoveToNewPosition(bool des) {
  moveTo(posNew, des);
}

void TweenManager::MoveToPositionDefault(bool des) {
  moveTo(posDf, des);
}

void TweenManager::Kill() {
  if (destroy) world().destroy(gameObject());
}

void TweenManager::SetPositionDefault() {
  gameObject().setPosition(posDf);
}

}  // namespace ov
