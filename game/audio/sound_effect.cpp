/*
 * Funnels a level's effect sounds through playClip, which loads one clip at a time into the
 * object's single audio source. The named methods choose only the clip and whether it loops. The
 * step-done sound differs by stopping the source first, before the mute setting is looked at. Code
 * elsewhere gets here through the static lookups, which search for the object by name on each
 * call.
 */
#include "game/audio/sound_effect.h"

#include "engine/audio/audio_source.h"
#include "game/common/mute.h"

namespace ov {

void SoundEffect::describe(Describe<SoundEffect>& d) {
  d.field("audio_start", &SoundEffect::audio_start);
  d.field("audio_Finish", &SoundEffect::audio_Finish);
  d.field("audio_xanuoc", &SoundEffect::audio_xanuoc);
  d.field("audio_Cap", &SoundEffect::audio_Cap);
  d.field("audio_star1", &SoundEffect::audio_star1);
  d.field("audio_star2", &SoundEffect::audio_star2);
  d.field("audio_tiem", &SoundEffect::audio_tiem);
  d.field("audio_CapSucess", &SoundEffect::audio_CapSucess);
  d.field("audio_DoneAction", &SoundEffect::audio_DoneAction);
  d.method("PlayAudioStart", &SoundEffect::PlayAudioStart);
  d.method("PlayAudioStar1", &SoundEffect::PlayAudioStar1);
  d.method("PlayAudioStar2", &SoundEffect::PlayAudioStar2);
  d.method("PlayAudioCap", &SoundEffect::PlayAudioCap);
  d.method("PlayAudioTiem", &SoundEffect::PlayAudioTiem);
  d.method("PlayAudioXanuoc", &SoundEffect::PlayAudioXanuoc);
  d.method("PlayAudioCapSucess", &SoundEffect::PlayAudioCapSucess);
  d.method("PlayAudioFinishScreen", &SoundEffect::PlayAudioFinishScreen);
  d.method("PlayAudioFinishAction", &SoundEffect::PlayAudioFinishAction);
  d.method("StopAudioEffect", &SoundEffect::StopAudioEffect);
}

void SoundEffect::onStart() {
  PlayAudioStart();
}

// Both early checks come before the source is touched, so a muted or empty request leaves a
// running sound alone, even a looping one.
void SoundEffect::playClip(const std::shared_ptr<AudioClip>& clip, bool loop) {
  if (!soundOn(world()) || !clip) return;
  AudioSource* source = gameObject().getComponent<AudioSource>();
  if (!source) return;
  source->setClip(clip);
  source->setVolume(1);
  // Set on every play because the source is shared: after the water sound the loop flag would
  // otherwise still be true and the next one-shot clip would repeat.
  source->setLoop(loop);
  source->play();
}

void SoundEffect::PlayAudioStart() {
  playClip(audio_start, false);
}
void SoundEffect::PlayAudioStar1() {
  playClip(audio_star1, false);
}
void SoundEffect::PlayAudioStar2() {
  playClip(audio_star2, false);
}
void SoundEffect::PlayAudioCap() {
  playClip(audio_Cap, false);
}
void SoundEffect::PlayAudioTiem() {
  playClip(audio_tiem, false);
}
void SoundEffect::PlayAudioXanuoc() {
  // Nothing here ends the loop by itself; it runs until StopAudioEffect or another clip that gets
  // through playClip.
  playClip(audio_xanuoc, true);
}
void SoundEffect::PlayAudioCapSucess() {
  playClip(audio_CapSucess, false);
}
void SoundEffect::PlayAudioFinishScreen() {
  playClip(audio_Finish, false);
}

void SoundEffect::PlayAudioFinishAction() {
  // Stopping comes first so that a water loop ends with the step even when the game is muted, the
  // list is empty or the picked entry is empty.
  StopAudioEffect();
  if (audio_DoneAction.empty()) return;
  const int count = static_cast<int>(audio_DoneAction.size());
  const auto picked = static_cast<size_t>(world().device().randomInt(0, count));
  playClip(audio_DoneAction[picked], false);
}

void SoundEffect::StopAudioEffect() {
  if (AudioSource* source = gameObject().getComponent<AudioSource>()) source->stop();
}

SoundEffect* SoundEffect::find(World& world) {
  GameObject* screen = world.find("BGScreen");
  // The result is null both when the object is absent and when it has no SoundEffect, so callers
  // test one pointer.
  return screen ? screen->getComponent<SoundEffect>() : nullptr;
}

void SoundEffect::finishAction(World& world) {
  if (SoundEffect* s = find(world)) s->PlayAudioFinishAction();
}

}  // namespace ov
