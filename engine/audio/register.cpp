/*
 * Adds the AudioSource class to the World's registry and creates an AudioSystem if none exists
 * yet.
 */
#include "engine/audio/register.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace ov {

void registerAudio(World& world) {
  world.registry().add<AudioSource>("AudioSource");
  if (!AudioSystem::of(world)) world.addSubsystem(std::make_unique<AudioSystem>());
}

}  // namespace ov
