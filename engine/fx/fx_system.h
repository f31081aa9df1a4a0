// FxSystem: steps every particle emitter once a frame (lateUpdate, frame phase 6) on game
// time, and lists the live emitters for drawing.
//
// An emitter joins the list when it becomes enabled on an active object and leaves it when
// that ends (or it is destroyed). Costs: a frame is O(emitters + live particles).
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/subsystem.h"

namespace ov {

class ParticleEmitter;

class FxSystem : public Subsystem {
 public:
  // The World's effects system; nullptr when registerFx has not run.
  static FxSystem* of(World& world);

  // Emitters enabled on active objects, in the order they were enabled. Draw their particles
  // in ParticleEmitter::sortKey() order among the sprites.
  std::vector<ParticleEmitter*> emitters() const;

  void lateUpdate(World& world) override;

  // ParticleEmitter's bookkeeping.
  void track(ParticleEmitter& emitter);
  void untrack(ParticleEmitter& emitter);

 private:
  std::vector<Handle<ParticleEmitter>> emitters_;
};

}  // namespace ov
