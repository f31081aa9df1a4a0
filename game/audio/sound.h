// Sound: the persistent "BG" object's music, click sound and touch effect.
//
// Made persistent when created; before its first frame it plays the start sound (unless
// muted) and 5 s of game time later NextScreen starts the music and loads "Home". Every
// fresh press while the game runs (time scale not 0) drops a copy of the touch effect where
// the finger is. Other behaviours reach the click through Sound::click(world).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class Sound : public Behaviour {
 public:
  Handle<AudioSource> audioBG;                      // background music
  std::vector<std::shared_ptr<AudioClip>> soundBG;  // tracks for SetMusicBG
  Handle<AudioSource> audioClick;
  Handle<AudioSource> audio_NPT;  // played once at start
  Handle<AudioSource> audio_beatuful;
  std::shared_ptr<Prefab> particlesTouch;  // touch effect template, may be empty

  static void describe(Describe<Sound>& d);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  void NextScreen();
  void PlayAudioClick();
  void PlayAudioBG();
  void SetMusicBG(int index);
  void PlayAudioBeautyful();
  void TurnoffSoundBG();

  // The "BG" object's Sound, or nullptr when there is none.
  static Sound* find(World& world);
  // The click sound through "BG"; silent when "BG" is absent.
  static void click(World& world);
};

}  // namespace ov
