// Tweens: one transform property moved from its current value to a target over a duration,
// ease-out quadratic, played once, on game time.
//
// The start value is read when the tween is made. Tweens count game time on the same clock
// as named calls (Scheduler): a tween made at game time t (the current frame's time, set by
// World at the start of each frame) ends in the first frame whose game time reaches
// t + duration (within a microsecond), the frame in which a call invoked at the same moment
// with the same delay comes due (tweens advance just before the calls, so that call sees the
// target). A tween started in frame N does not touch its object in frame N; from frame N + 1
// on, each frame (phase 6) it is set to its place at the frame's game time; at its duration it sets
// the exact target and runs its completion, if the owner given with it still lives. A tween whose
// object is destroyed ends silently (no completion). Several tweens may drive one object; they
// apply in the order they were made. Costs: start O(1); a frame O(running tweens).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ov {

class GameObject;
class Component;

enum class TweenProperty { WorldPosition, LocalPosition, LocalScale };

using TweenId = uint64_t;

class Tweens {
 public:
  // Starts a tween; `onComplete` runs at the end unless `owner` is set and has been destroyed.
  TweenId start(GameObject& target, TweenProperty property, Vec3 to, float duration,
                std::function<void()> onComplete = nullptr, Handle<Component> owner = {});
  void kill(TweenId id);
  // Kills every tween of an object (no completions run).
  void killAll(const GameObject& target);
  bool running(TweenId id) const;
  bool anyRunning(const GameObject& target) const;
  // The game time at which tweens started from now on begin (World sets it each frame).
  void setClock(double now) { now_ = now; }
  double clock() const { return now_; }
  // Sets every running tween to its place at game time `now` (also the new clock) and runs
  // the completions of those that reached their end.
  void advanceTo(double now);
  size_t size() const { return tweens_.size(); }

  // The ease-out quadratic curve: 0 -> 0, 1 -> 1.
  static float ease(float t) { return t >= 1 ? 1 : t * (2 - t); }

 private:
  struct Tween {
    TweenId id;
    Handle<GameObject> target;
    TweenProperty property;
    Vec3 from, to;
    float duration;
    double startedAt;  // game time when made
    std::function<void()> onComplete;
    bool hasOwner;
    Handle<Component> owner;
    bool dead;
  };
  std::vector<Tween> tweens_;
  TweenId nextId_ = 1;
  double now_ = 0;  // the current frame's game time
};

}  // namespace ov
