/*
 * Slides a panel between two marker objects and sends its sibling panels back when it opens. One
 * tween id is kept per panel, so each new glide replaces the last.
 */
#include "game/dressup/move_eff.h"

namespace ov {

void MoveEff::describe(Describe<MoveEff>& d) {
  d.field("Target_End", &MoveEff::Target_End);
  d.field("Target_Begin", &MoveEff::Target_Begin);
  d.field("Panels_other", &MoveEff::Panels_other);
  d.method("MoveToTarget", &MoveEff::MoveToTarget);
  d.method("MoveBack", &MoveEff::MoveBack);
  d.method("CloseGr", &MoveEff::CloseGr);
}

void MoveEff::glideTo(GameObject* target) {
  if (!target) return;
  Tweens& tweens = world().tweens();
  // The running glide is ended first; otherwise two tweens would drive the same position when a
  // panel is reversed midway.
  tweens.kill(glide_);
  glide_ = tweens.start(gameObject(), TweenProperty::WorldPosition, target->position(), kTime);
}

void MoveEff::MoveToTarget() {
  glideTo(Target_End.get());
  // Siblings get MoveBack, which calls no other panel, so panels that list each other do not loop.
  for (auto& other : Panels_other)
    if (MoveEff* panel = other.get()) panel->MoveBack();
}

void MoveEff::MoveBack() {
  glideTo(Target_Begin.get());
}

void MoveEff::CloseGr() {
  GameObject* begin = Target_Begin.get();
  if (!begin) return;
  // Ended before the jump, or the running glide would pull the panel away from its start again.
  world().tweens().kill(glide_);
  glide_ = 0;
  gameObject().setPosition(begin->position());
}

}  // namespace ov
