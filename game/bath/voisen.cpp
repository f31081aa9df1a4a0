/*
 * Runs the water effect and its looping sound for as long as the shower is held, and disarms the
 * wash area on release.
 */
#include "game/bath/voisen.h"

#include "engine/audio/audio_source.h"
#include "game/bath/clear_bubble.h"
#include "game/common/mute.h"

namespace ov {

void Voisen::describe(Describe<Voisen>& d) {
  d.field("audio_xanuoc", &Voisen::audio_xanuoc);
  d.field("effWater", &Voisen::effWater);
  d.field("Box", &Voisen::Box);
  d.method("PlayAudio", &Voisen::PlayAudio);
}

void Voisen::onPress() {
  if (paused(world())) return;
  if (GameObject* water = effWater.get()) water->setActive(true);
  PlayAudio();
}

void Voisen::PlayAudio() {
  // The mute setting is read once per press, so this code does not react to a change made while
  // the water runs.
  if (!soundOn(world()) || !audio_xanuoc) return;
  auto* source = gameObject().getComponent<AudioSource>();
  if (!source) return;
  source->setClip(audio_xanuoc);
  source->setVolume(1);
  source->setLoop(true);
  source->play();
}

void Voisen::onRelease() {
  // Without this, a touch from an earlier hold could still arm the finish.
  if (ClearBubble* box = Box.get()) box->Check = false;
  if (GameObject* water = effWater.get()) water->setActive(false);
  if (auto* source = gameObject().getComponent<AudioSource>()) source->stop();
}

}  // namespace ov
