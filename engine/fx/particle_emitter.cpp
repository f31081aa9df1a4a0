/*
 * Simulates one emitter's particles in world space, from birth to removal. FxSystem calls step
 * once per lateUpdate while the emitter is tracked: it ages what is alive, then emits, and each
 * newborn is given its birth age, so it appears where it would be by the end of the step. play,
 * stop and onDisable only set flags or clear lists; emission itself happens in step. Every birth
 * goes through spawn, which enforces the lifetime and the cap, and shape derives the visible state
 * from birth data and age.
 */
#include "engine/fx/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/fx/fx_system.h"
#include "engine/render/render_system.h"

namespace ov {

namespace {

// Emission cycles a looping emitter runs through in one step at most (a tiny duration and a
// long frame).
constexpr int kMaxCyclesPerStep = 64;

float finiteOr(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}

float mix(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// The strings are the keys scene files use, so renaming one breaks scenes that set it.
void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
  d.field("burst", &ParticleEmitter::burst);
  d.field("rate", &ParticleEmitter::rate);
  d.field("duration", &ParticleEmitter::duration);
  d.field("loop", &ParticleEmitter::loop);
  d.field("lifetime", &ParticleEmitter::lifetime);
  d.field("speedMin", &ParticleEmitter::speedMin);
  d.field("speedMax", &ParticleEmitter::speedMax);
  d.field("direction", &ParticleEmitter::direction);
  d.field("spread", &ParticleEmitter::spread);
  d.field("gravity", &ParticleEmitter::gravity);
  d.field("sizeStart", &ParticleEmitter::sizeStart);
  d.field("sizeEnd", &ParticleEmitter::sizeEnd);
  d.field("alphaStart", &ParticleEmitter::alphaStart);
  d.field("alphaEnd", &ParticleEmitter::alphaEnd);
  d.field("color", &ParticleEmitter::color);
  d.field("sprite", &ParticleEmitter::sprite);
  d.field("sortingLayer", &ParticleEmitter::sortingLayer);
  d.field("sortingOrder", &ParticleEmitter::sortingOrder);
  d.field("maxParticles", &ParticleEmitter::maxParticles);
  d.field("destroyWhenDone", &ParticleEmitter::destroyWhenDone);
  d.field("playOnAwake", &ParticleEmitter::playOnAwake);
  d.method("play", &ParticleEmitter::play);
  d.method("stop", &ParticleEmitter::stop);
  d.method("clear", &ParticleEmitter::clear);
}

void ParticleEmitter::play() {
  played_ = true;
  emitting_ = true;
  // Makes the next emit call treat itself as the first step and fire the burst again.
  begun_ = false;
  cycleTime_ = 0;
  emittedInCycle_ = 0;
}

void ParticleEmitter::stop() {
  emitting_ = false;
}

SortKey ParticleEmitter::sortKey() const {
  RenderSystem* render = world().subsystem<RenderSystem>();
  return SortKey{render ? render->layerIndex(world(), sortingLayer) : 0, sortingOrder,
                 gameObject().position().z};
}

void ParticleEmitter::step(float dt) {
  if (!(dt > 0)) return;
  // Ageing comes before emission: newborns already carry their age at the end of this step and
  // would otherwise age by dt twice.
  ageParticles(dt);
  if (emitting_) emit(dt);
  // played_ keeps an emitter that was never started, and so has no particles, from being destroyed
  // at its first step.
  if (destroyWhenDone && played_ && !isAlive()) world().destroy(gameObject());
}

void ParticleEmitter::ageParticles(float dt) {
  for (Particle& p : particles_) p.age += dt;
  // The negated test also removes particles whose age is NaN, and remove_if keeps the survivors
  // oldest first.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return !(p.age < p.lifetime); }),
                   particles_.end());
  for (Particle& p : particles_) shape(p);
}

void ParticleEmitter::emit(float dt) {
  if (!begun_) {  // the first step of an emission: the burst, and the cycle clock starts
    begun_ = true;
    spawnBurst(0);
    if (!(duration > 0)) emitting_ = false;
    // None of this step's dt is spent, so the cycle clock starts at the end of the first step.
    return;
  }
  double left = dt;
  for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
    const double to = cycleTime_ + left;
    if (to < duration) {
      emitRate(to, to);
      cycleTime_ = to;
      return;
    }
    // With rate 10, duration 1, cycleTime_ 0.9 and dt 0.25, `to` is 1.15: the tenth particle, born
    // at 1.0, is 0.15 s old. If looping, the next burst also starts 0.15 s old, and the next pass
    // emits one born at 0.1, aged 0.05.
    emitRate(duration, to);  // the rest of this cycle
    left = to - duration;
    if (!loop) {
      emitting_ = false;
      return;
    }
    cycleTime_ = 0;  // the next cycle began `left` seconds ago, with its burst
    emittedInCycle_ = 0;
    spawnBurst(left);
  }
  // Reached only when the cycle limit runs out; the time still left is dropped.
  cycleTime_ = 0;
}

// Emits the rate particles of this cycle born up to cycle time `until`; `now` is the cycle
// time at the end of the step, so one born at b is now - b seconds old.
void ParticleEmitter::emitRate(double until, double now) {
  if (!(rate > 0) || !(lifetime > 0)) return;
  // The small addend keeps a product such as 2.9999999999 from losing a particle that is due.
  const double target = std::floor(rate * until + 1e-9);
  // Those born more than a lifetime ago are dead already: skip them without drawing.
  const double firstAlive = std::floor((now - lifetime) * rate);
  // With rate 10, lifetime 0.5 and now 2, this skips to 15; the next one, born at 1.6, is 0.4 s
  // old.
  if (emittedInCycle_ < firstAlive) emittedInCycle_ = std::min(firstAlive, target);
  const size_t cap = capacity();
  for (size_t n = 0; emittedInCycle_ < target; ++n) {
    if (particles_.size() >= cap || n > cap) {
      // Counting them as emitted means they are not made up later when room appears.
      emittedInCycle_ = target;  // dropped
      return;
    }
    emittedInCycle_ += 1;
    spawn(now - emittedInCycle_ / rate);
  }
}

size_t ParticleEmitter::capacity() const {
  return static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticles));
}

void ParticleEmitter::spawnBurst(double age) {
  if (!(age < lifetime)) return;
  for (int i = 0; i < burst && particles_.size() < capacity(); ++i) spawn(age);
}

void ParticleEmitter::spawn(double age) {
  if (!(age < lifetime) || particles_.size() >= capacity()) return;
  Device& device = world().device();
  const float speed = device.randomFloat(finiteOr(speedMin, 0), finiteOr(speedMax, 0));
  const float half = std::clamp(finiteOr(spread, 0), 0.0f, 360.0f) / 2;
  const float turn = device.randomFloat(-half, half);
  const float emitterRotation = gameObject().rotation();
  Particle p;
  p.origin = gameObject().position();
  p.velocity = rotate2D(Vec3(speed, 0), emitterRotation + finiteOr(direction, 0) + turn);
  p.rotation = emitterRotation;
  p.age = static_cast<float>(age);
  p.lifetime = lifetime;
  shape(p);
  particles_.push_back(p);
}

void ParticleEmitter::shape(Particle& p) const {
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  const float a = p.age;
  // Computed from the origin each time, so no error builds up over steps; gravity is read live, so
  // changing it also moves particles already in flight.
  p.position = p.origin + p.velocity * a + Vec3(0, -0.5f * finiteOr(gravity, 0) * a * a);
  p.size = std::max(0.0f, finiteOr(mix(sizeStart, sizeEnd, t), 0));
  p.alpha = std::clamp(finiteOr(mix(alphaStart, alphaEnd, t), 0), 0.0f, 1.0f);
}

void ParticleEmitter::onEnable() {
  if (FxSystem* fx = FxSystem::of(world())) fx->track(*this);
  if (playOnAwake) play();
}

void ParticleEmitter::onDisable() {
  if (FxSystem* fx = FxSystem::of(world())) fx->untrack(*this);
  particles_.clear();
  emitting_ = false;
  // Otherwise an emitter re-enabled with playOnAwake off could be destroyed by destroyWhenDone
  // before it plays.
  played_ = false;
}

}  // namespace ov
