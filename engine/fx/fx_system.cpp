#include "engine/fx/fx_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/fx/particle_emitter.h"

namespace ov {

FxSystem* FxSystem::of(World& world) {
  return world.subsystem<FxSystem>();
}

void FxSystem::track(ParticleEmitter& emitter) {
  for (auto& h : emitters_)
    if (h.get() == &emitter) return;
  emitters_.push_back(emitter.handle<ParticleEmitter>());
}

void FxSystem::untrack(ParticleEmitter& emitter) {
  // An emitter being destroyed already reads as empty through its handle: drop those too.
  emitters_.erase(std::remove_if(emitters_.begin(), emitters_.end(),
                                 [&](const Handle<ParticleEmitter>& h) {
                                   ParticleEmitter* e = h.get();
                                   return !e || e == &emitter;
                                 }),
                  emitters_.end());
}

std::vector<ParticleEmitter*> FxSystem::emitters() const {
  std::vector<ParticleEmitter*> out;
  for (auto& h : emitters_)
    if (ParticleEmitter* e = h.get(); e && e->isActiveAndEnabled()) out.push_back(e);
  return out;
}

void FxSystem::lateUpdate(World& world) {
  const float dt = world.time().delta;
  if (!(dt > 0)) return;
  // A step may destroy its emitter's object (destroyWhenDone): walk handles, not pointers.
  const auto list = emitters_;
  for (auto& h : list)
    if (ParticleEmitter* e = h.get(); e && e->isActiveAndEnabled()) e->step(dt);
}

}  // namespace ov
