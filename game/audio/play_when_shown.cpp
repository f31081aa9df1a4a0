/*
 * Ties an audio source to its object's active state: enabling asks the mute setting first,
 * disabling stops the source without asking.
 */
#include "game/audio/play_when_shown.h"

#include "engine/audio/audio_source.h"
#include "game/common/mute.h"

namespace ov {

void PlayWhenShown::onEnable() {
  auto* source = gameObject().getComponent<AudioSource>();
  if (source && soundOn(world())) source->play();
}

void PlayWhenShown::onDisable() {
  if (auto* source = gameObject().getComponent<AudioSource>()) source->stop();
}

}  // namespace ov
