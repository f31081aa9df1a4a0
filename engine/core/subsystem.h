// Engine modules that take part in the frame (physics, pointer events, animation, audio,
// HTTP) implement Subsystem and are added to the World once at set-up.
#pragma once

namespace ov {

class World;
class GameObject;
class Component;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Frame phase 3: one fixed step of `dt` game seconds (called 0..8 times a frame).
  virtual void fixedStep(World&, float /*dt*/) {}
  // Frame phase 4: pointer events over colliders.
  virtual void pointerEvents(World&) {}
  // Frame phase 6, after due calls and tweens: animators, emitters, audio, finished requests.
  virtual void lateUpdate(World&) {}
  // Phase 7, before the old scene's objects are destroyed.
  virtual void beforeSceneLoad(World&) {}
};

}  // namespace ov
