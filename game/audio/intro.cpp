/*
 * Schedules the object's audio source at start; without a source nothing happens.
 */
#include "game/audio/intro.h"

#include "engine/audio/audio_source.h"

namespace ov {

void intro::onStart() {
  if (auto* source = gameObject().getComponent<AudioSource>()) source->playDelayed(1.5f);
}

}  // namespace ov
