// ParticleEmitter: bursts and streams of small sprites that fly, fall, grow or shrink and fade.
//
// Scene fields (registered as "ParticleEmitter"; defaults in brackets):
//   "burst"           particles emitted when emission starts [0]
//   "rate"            particles per second during emission [10]
//   "duration"        seconds of emission; 0: the burst only [1]
//   "loop"            emission starts over after each duration, burst included; needs a
//                     duration above 0 [false]
//   "lifetime"        seconds each particle lives [1]
//   "speedMin", "speedMax"  start speed in world units/s, drawn uniformly [1, 1]
//   "direction"       degrees counter-clockwise from +x, relative to the emitter's world
//                     rotation [90, upward]
//   "spread"          full width in degrees of the cone around the direction; 360 sends
//                     particles every way [0]
//   "gravity"         world units/s² pulling downwards (-y); negative floats up [0]
//   "sizeStart", "sizeEnd"    sprite size in world units (larger side), over life [0.2, 0.2]
//   "alphaStart", "alphaEnd"  opacity over life [1, 0]
//   "color"           tint, RGBA [1, 1, 1, 1]; its alpha multiplies the particle's
//   "sprite"          the picture of every particle (sprite.h), or null
//   "sortingLayer", "sortingOrder"  drawing order, as SpriteRenderer's ["Default", 0]
//   "maxParticles"    live particles at most (0..kMaxParticles); emission beyond it is
//                     dropped [500]
//   "destroyWhenDone" destroy the object once emission is over and the last particle died
//                     [false]
//   "playOnAwake"     start emitting whenever the emitter becomes enabled on an active
//                     object [true]
// Described methods: "play", "stop", "clear".
//
// The simulation runs on game time in FxSystem's lateUpdate (frame phase 6): a time scale of
// 0 holds emitters and particles alike. Emission begins in the first step after play(), from
// the emitter's world position at that step: the burst then, and `rate` particles a second
// after it, each born at its exact moment within a step (so emission does not depend on the
// frame rate). Particles live in world space: they do not follow the emitter once born.
// Motion is exact for constant gravity: position = birth + v·t + ½·g·t². Random draws (speed,
// then angle, per particle) come from the World's seedable device, so a fixed seed repeats a
// run exactly. Disabling the emitter or deactivating its object clears its particles.
// Negative counts, rates, sizes and lifetimes count as 0. Cost: O(live particles) a step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/describe.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace ov {

struct Particle {
  Vec3 position;       // world position
  float size = 0;      // world units
  float alpha = 1;     // 0..1, before the emitter colour's alpha
  float rotation = 0;  // degrees: the emitter's world rotation at birth
  float age = 0;       // seconds since birth
  float lifetime = 0;  // seconds it lives in all
  Vec3 origin;         // where it was born
  Vec3 velocity;       // its start velocity, world units/s
};

class ParticleEmitter : public Component {
 public:
  static constexpr int kMaxParticles = 10000;

  int burst = 0;
  float rate = 10;
  float duration = 1;
  bool loop = false;
  float lifetime = 1;
  float speedMin = 1;
  float speedMax = 1;
  float direction = 90;
  float spread = 0;
  float gravity = 0;
  float sizeStart = 0.2f;
  float sizeEnd = 0.2f;
  float alphaStart = 1;
  float alphaEnd = 0;
  Color color;
  std::shared_ptr<Sprite> sprite;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  int maxParticles = 500;
  bool destroyWhenDone = false;
  bool playOnAwake = true;

  static void describe(Describe<ParticleEmitter>& d);

  // Starts emission over (live particles stay); the burst comes at the next step.
  void play();
  // Ends emission; live particles run out their lives.
  void stop();
  // Removes every live particle.
  void clear() { particles_.clear(); }
  // Played and not yet through its emission (always, while looping).
  bool isEmitting() const { return emitting_; }
  // Emitting or with live particles.
  bool isAlive() const { return emitting_ || !particles_.empty(); }

  // The live particles, oldest first.
  const std::vector<Particle>& particles() const { return particles_; }
  // Drawing order of the particles, as a sprite renderer's on this object (layer index from
  // the RenderSystem; 0 without one) with z of the emitter's position.
  SortKey sortKey() const;

  // FxSystem's step: `dt` seconds of game time pass.
  void step(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  void ageParticles(float dt);
  void emit(float dt);
  void emitRate(double until, double now);
  void spawnBurst(double age);
  void spawn(double age);
  size_t capacity() const;
  void shape(Particle& p) const;

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool begun_ = false;         // the current emission has had its first step
  bool played_ = false;        // play() ran at least once
  double cycleTime_ = 0;       // seconds into the current emission cycle
  double emittedInCycle_ = 0;  // rate particles emitted (or dropped) in this cycle
};

}  // namespace ov
