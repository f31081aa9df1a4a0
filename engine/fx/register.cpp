/*
 * Adds the ParticleEmitter class to the World's registry, and an FxSystem only when the World has
 * none yet.
 */
#include "engine/fx/register.h"

#include "engine/core/world.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/particle_emitter.h"

namespace ov {

void registerFx(World& world) {
  world.registry().add<ParticleEmitter>("ParticleEmitter");
  if (!FxSystem::of(world)) world.addSubsystem(std::make_unique<FxSystem>());
}

}  // namespace ov
