// SoundEffect: the effect sounds of a level, all played through the one audio source of the
// level's "BGScreen" object, so a new effect cuts off the one that plays.
//
// Every single-clip operation obeys the mute rule and skips an empty clip: then whatever
// plays goes on. Otherwise it puts its clip on the source at volume 1, sets looping (only the
// water sound loops) and plays it from the beginning. None tests the time scale.
// Other behaviours reach the step-done sound through SoundEffect::finishAction(world).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace ov {

class SoundEffect : public Behaviour {
 public:
  std::shared_ptr<AudioClip> audio_start;   // the level's start sound
  std::shared_ptr<AudioClip> audio_Finish;  // the success-screen sound
  std::shared_ptr<AudioClip> audio_xanuoc;  // the water sound, looped
  std::shared_ptr<AudioClip> audio_Cap;
  std::shared_ptr<AudioClip> audio_star1;
  std::shared_ptr<AudioClip> audio_star2;
  std::shared_ptr<AudioClip> audio_tiem;
  std::shared_ptr<AudioClip> audio_CapSucess;
  std::vector<std::shared_ptr<AudioClip>> audio_DoneAction;  // step-done sounds, one at random

  static void describe(Describe<SoundEffect>& d);

  // Before the first frame: PlayAudioStart.
  void onStart() override;

  // audio_start, once.
  void PlayAudioStart();
  // audio_star1, once.
  void PlayAudioStar1();
  // audio_star2, once.
  void PlayAudioStar2();
  // audio_Cap, once.
  void PlayAudioCap();
  // audio_tiem, once.
  void PlayAudioTiem();
  // audio_xanuoc, looping until stopped or replaced.
  void PlayAudioXanuoc();
  // audio_CapSucess, once.
  void PlayAudioCapSucess();
  // audio_Finish, once (the success screen).
  void PlayAudioFinishScreen();
  // The step-done sound: stops the source whatever the mute setting, picks one clip of
  // audio_DoneAction uniformly (world.device().randomInt) and, unless muted or the pick is
  // empty, plays it once. An empty list only stops the source.
  void PlayAudioFinishAction();
  // Stops the source.
  void StopAudioEffect();

  // The "BGScreen" object's SoundEffect, or nullptr when there is none.
  static SoundEffect* find(World& world);
  // The step-done sound through "BGScreen"; silent when "BGScreen" is absent.
  static void finishAction(World& world);

 private:
  // The single-clip rule above.
  void playClip(const std::shared_ptr<AudioClip>& clip, bool loop);
};

}  // namespace ov
