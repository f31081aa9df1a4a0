// The effects module: ParticleEmitter ("ParticleEmitter") and the FxSystem that steps it.
// Calling it again on the same World changes nothing.
#pragma once

namespace ov {

class World;

void registerFx(World& world);

}  // namespace ov
