/*
 * Wakes a waiting object on request and plays its two sounds. Both sounds pass through one helper
 * and one audio source, so a later sound takes the source over from an earlier one. Other steps
 * call Active() directly when they hand over; the fall sound comes from the start of the object or
 * from a call by name.
 */
#include "game/tools/active_to_play.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "game/common/mute.h"

namespace ov {

void ActiveToPlay::describe(Describe<ActiveToPlay>& d) {
  d.field("Help", &ActiveToPlay::Help);
  d.field("ActiveAnimator", &ActiveToPlay::ActiveAnimator);
  d.field("StateAction", &ActiveToPlay::StateAction);
  d.field("PlayAudioFallAwake", &ActiveToPlay::PlayAudioFallAwake);
  d.field("audiofall", &ActiveToPlay::audiofall);
  d.field("audio_active", &ActiveToPlay::audio_active);
  d.method("Active", &ActiveToPlay::Active);
  d.method("PlayAudioFallItem", &ActiveToPlay::PlayAudioFallItem);
  d.method("PlayAudioActiveItem", &ActiveToPlay::PlayAudioActiveItem);
  d.method("Fall", &ActiveToPlay::Fall);
}

void ActiveToPlay::onCreate() {
  PosDefault = gameObject().position();
}

void ActiveToPlay::onStart() {
  if (PlayAudioFallAwake) PlayAudioFallItem();
}

void ActiveToPlay::Active() {
  // A call made while paused is dropped, not kept for later, so the object stays asleep until
  // someone calls again.
  if (paused(world())) return;
  if (GameObject* help = Help.get()) help->setActive(true);
  // A tool's pickup test needs an enabled collider, so this is what lets a DrapItem on the same
  // object answer the finger.
  if (auto* collider = gameObject().getComponent<Collider>()) collider->setEnabled(true);
  if (ActiveAnimator) {
    if (auto* animator = gameObject().getComponent<Animator>()) {
      animator->setEnabled(true);
      animator->setInteger("state", StateAction);
    }
  }
  PlayAudioActiveItem();
}

void ActiveToPlay::playOnce(const std::shared_ptr<AudioClip>& clip) {
  // Every condition is tested before the source is touched, so a refused sound leaves the current
  // clip and its playback as they were.
  if (paused(world()) || !soundOn(world()) || !clip) return;
  auto* source = gameObject().getComponent<AudioSource>();
  if (!source) return;
  source->setClip(clip);
  source->setLoop(false);
  source->play();
}

void ActiveToPlay::PlayAudioFallItem() {
  playOnce(audiofall);
}

void ActiveToPlay::PlayAudioActiveItem() {
  playOnce(audio_active);
}

void ActiveToPlay::Fall() {
  if (!paused(world())) PlayAudioFallItem();
}

}  // namespace ov
