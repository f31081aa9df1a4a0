/*
 * Moves transform properties of objects over game time. start() records the present value, the
 * target and the clock; advanceTo() then computes each tween's place from the elapsed time, not
 * from the previous frame, so rounding does not add up. Finished, killed and orphaned tweens are
 * only marked dead, swept out together, and then the completions run.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace ov {

namespace {
Vec3 read(const GameObject& o, TweenProperty p) {
  switch (p) {
    case TweenProperty::WorldPosition:
      return o.position();
    case TweenProperty::LocalPosition:
      return o.localPosition();
    case TweenProperty::LocalScale:
      return o.localScale();
  }
  return {};
}

void write(GameObject& o, TweenProperty p, Vec3 v) {
  switch (p) {
    case TweenProperty::WorldPosition:
      o.setPosition(v);
      break;
    case TweenProperty::LocalPosition:
      o.setLocalPosition(v);
      break;
    case TweenProperty::LocalScale:
      o.setLocalScale(v);
      break;
  }
}
}  // namespace

TweenId Tweens::start(GameObject& target, TweenProperty property, Vec3 to, float duration,
                      std::function<void()> onComplete, Handle<Component> owner) {
  const TweenId id = nextId_++;
  // Remembered now, because later an owner that is gone could not be told from one that was never
  // given.
  const bool hasOwner = owner.weak().lock() != nullptr;
  tweens_.push_back(Tween{id, target.handle(), property, read(target, property), to,
                          std::max(duration, 0.0f), now_, std::move(onComplete), hasOwner,
                          std::move(owner), false});
  return id;
}

// Only marks the tween; the next advanceTo() removes it without running its completion.
void Tweens::kill(TweenId id) {
  for (auto& t : tweens_)
    if (t.id == id) t.dead = true;
}

void Tweens::killAll(const GameObject& target) {
  for (auto& t : tweens_)
    if (t.target.get() == &target) t.dead = true;
}

bool Tweens::running(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return t.id == id && !t.dead && t.target; });
}

bool Tweens::anyRunning(const GameObject& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return !t.dead && t.target.get() == &target; });
}

void Tweens::advanceTo(double now) {
  now_ = now;
  // Tweens started by a completion begin next frame: only those present now advance.
  const size_t count = tweens_.size();
  struct Done {
    bool hasOwner;
    Handle<Component> owner;
    std::function<void()> fn;
  };
  // Completions wait here until the loop and the sweep are over, since one may call start() and
  // reallocate tweens_ under the reference `t`.
  std::vector<Done> done;
  for (size_t i = 0; i < count; ++i) {
    Tween& t = tweens_[i];
    if (t.dead) continue;
    GameObject* o = t.target.get();
    if (!o) {
      t.dead = true;  // the object is gone: end silently
      continue;
    }
    // The named calls' rule: due within a microsecond of now is due now.
    const double elapsed = now - t.startedAt;
    // A zero duration passes this test even with no time elapsed.
    const bool ended = elapsed + 1e-6 >= t.duration;
    if (!ended && elapsed <= 0) continue;  // made this frame: it moves from the next one
    // A 2 s tween made at 1 s has k = 0.5 at 2 s, which ease() turns into 0.75.
    const float k = ended ? 1 : static_cast<float>(elapsed / t.duration);
    write(*o, t.property, lerp(t.from, t.to, ease(k)));
    if (ended) {
      t.dead = true;
      if (t.onComplete) done.push_back({t.hasOwner, t.owner, std::move(t.onComplete)});
    }
  }
  tweens_.erase(
      std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
      tweens_.end());
  // The owner is tested just before its completion's turn, not when the tween ended.
  for (auto& d : done)
    if (!d.hasOwner || d.owner) d.fn();
}

}  // namespace ov
