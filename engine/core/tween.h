// Tweens: one transform property moved from its current value to a target over a duration,
// ease-out quadratic, played once, on game time.
//
// The start value is read when the tween is made. Each frame (phase 6) a tween advances by the
// game delta; at its duration it sets the exact target and runs its completion, if the owner
// given with it still lives. A tween whose object is destroyed ends silently (no completion).
// Several tweens may drive one object; they apply in the order they were made.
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
  void advance(float dt);
  size_t size() const { return tweens_.size(); }

  // The ease-out quadratic curve: 0 -> 0, 1 -> 1.
  static float ease(float t) { return t >= 1 ? 1 : t * (2 - t); }

 private:
  struct Tween {
    TweenId id;
    Handle<GameObject> target;
    TweenProperty property;
    Vec3 from, to;
    float duration, elapsed;
    std::function<void()> onComplete;
    bool hasOwner;
    Handle<Component> owner;
    bool dead;
  };
  std::vector<Tween> tweens_;
  TweenId nextId_ = 1;
};

}  // namespace ov
