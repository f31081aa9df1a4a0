/*
 * Moves animators' clips forward, poses their objects and sends the events each step passed.
 * AnimationSystem::lateUpdate calls advance, which turns game time into a window of clip time,
 * applies the pose and lets fireEvents scan that window. Handlers may change or destroy animators
 * in the middle of this, so the code holds shared pointers, handles and a play counter across the
 * calls. onEnable and onDisable keep live_ and each animator's liveIndex_ in step, and they need
 * the subsystem from registerAnim to be in the World.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/anim/animation_system.h"
#include "engine/anim/register.h"
#include "engine/core/world.h"

namespace ov {

void Animator::describe(Describe<Animator>& d) {
  d.field("speed", &Animator::speed);
  d.field("states", &Animator::states);
}

void Animator::setInteger(const std::string& name, int value) {
  auto it = parameters_.find(name);
  const bool changed = it == parameters_.end() ? value != 0 : it->second != value;
  parameters_[name] = value;
  // An unset parameter reads as 0, so setting 0 is no change; the entered_ test still starts state
  // 0's clip if no state has been entered yet.
  if (name == "state" && (changed || !entered_)) enterState(value);
}

int Animator::getInteger(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0 : it->second;
}

std::shared_ptr<AnimationClip> Animator::clipFor(int stateValue) const {
  for (const AnimatorState& s : states)
    if (s.value == stateValue) return s.clip;
  return nullptr;
}

void Animator::enterState(int value) {
  // Set even when the value has no clip, so advance does not search the states again each frame.
  entered_ = true;
  if (auto clip = clipFor(value)) play(std::move(clip));
}

void Animator::play(std::shared_ptr<AnimationClip> clip) {
  clip_ = std::move(clip);
  elapsed_ = 0;
  fresh_ = true;
  ++playCount_;
}

float Animator::clipTime() const {
  return static_cast<float>(elapsed_);
}

bool Animator::finished() const {
  // The fresh_ test keeps a zero-length clip from counting as finished before it has been advanced
  // once.
  return clip_ && !clip_->loop && !fresh_ && elapsed_ >= clip_->length;
}

void Animator::advance(float gameDelta) {
  if (!entered_) enterState(getInteger("state"));
  if (!clip_) return;
  // A handler may destroy this animator, yet fireEvents reads its members after each message;
  // `keep` holds it alive until advance returns. `clip` does the same for the clip when a handler
  // calls play.
  auto keep = shared_from_this();
  const std::shared_ptr<AnimationClip> clip = clip_;
  const double len = clip->length;
  // A looping clip of length 0 is treated as one that ends, which avoids dividing by zero below.
  const bool loops = clip->loop && len > 0;
  const bool moving =
      std::isfinite(gameDelta) && gameDelta > 0 && std::isfinite(speed) && speed > 0;
  const double from = elapsed_;
  // For a looping 2 s clip at 1.5 s, a step of 1 s gives to = 2.5: elapsed_ wraps to 0.5 while
  // fireEvents gets the window 1.5 to 2.5. Without looping, `to` stops at 2.
  double to = moving ? from + double(gameDelta) * speed : from;
  if (!loops) to = std::min(to, len);
  // Loops keep their time within one pass; fireEvents works on the unwrapped window.
  elapsed_ = loops ? to - std::floor(to / len) * len : to;
  applyPose(*clip, clipTime(), gameObject());
  if (!moving) return;  // holding: nothing is passed, events at 0 stay due
  const bool includeFrom = fresh_;
  // Cleared before the events go out, because a handler's play() sets it again for the new clip;
  // clearing it afterwards would lose that clip's events at 0.
  fresh_ = false;
  fireEvents(from, to, includeFrom);
}

void Animator::fireEvents(double from, double to, bool includeFrom) {
  const std::shared_ptr<AnimationClip> clip = clip_;
  if (clip->events.empty()) return;
  const uint64_t play = playCount_;
  GameObject& object = gameObject();
  // The window leaves out its start and includes its end, so an event on a frame boundary fires
  // once: one at 1.0 belongs to the step 0.9 to 1.0 and not to 1.0 to 1.1. includeFrom lets events
  // at 0 through on a clip's first step.
  auto passed = [&](double at) { return (at > from || (includeFrom && at >= from)) && at <= to; };
  // Sends one event; false when the handler switched, disabled or destroyed this animator.
  auto fire = [&](const AnimationEvent& e) {
    world().sendMessage(object, e.method, e.arg, false);
    // Comparing the counter also notices a restart of the same clip, which comparing clip pointers
    // would miss.
    return playCount_ == play && isActiveAndEnabled();
  };
  const double len = clip->length;
  if (!clip->loop || len <= 0) {
    for (const AnimationEvent& e : clip->events)
      if (passed(e.time) && !fire(e)) return;
    return;
  }
  const double last = std::floor(to / len);
  // Keeps the newest passes when a step spans too many: from pass 0 to pass 20, `first` becomes 20
  // - 15 = 5, so passes 5 to 20 are sent, 16 in all.
  const double first = std::max(std::floor(from / len), last - (kMaxPassesPerFrame - 1));
  for (double pass = first; pass <= last; ++pass)
    for (const AnimationEvent& e : clip->events)
      if (passed(pass * len + e.time) && !fire(e)) return;
}

void Animator::onEnable() {
  if (auto* sys = world().subsystem<AnimationSystem>()) sys->add(*this);
}

void Animator::onDisable() {
  if (auto* sys = world().subsystem<AnimationSystem>()) sys->remove(*this);
}

bool FieldTraits<AnimatorState>::load(AnimatorState& out, const Json& j, LoadContext& ctx,
                                      std::string& err) {
  if (!j.is_object()) {
    err = "expected {\"value\": n, \"clip\": path or clip}";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "value" && it.key() != "clip") {
      err = "unknown key '" + it.key() + "' (a state has value and clip)";
      return false;
    }
  AnimatorState s;
  if (!j.contains("value") || !FieldTraits<int>::load(s.value, j["value"], ctx, err)) {
    err = "value: expected an integer";
    return false;
  }
  // A missing clip takes the same path as an explicit null.
  const Json clip = j.contains("clip") ? j["clip"] : Json();
  if (clip.is_object()) {
    auto c = std::make_shared<AnimationClip>();
    if (!clipFromJson(ctx.world, clip, *c, err)) {
      err = "clip." + err;
      return false;
    }
    s.clip = std::move(c);
  } else if (!FieldTraits<std::shared_ptr<AnimationClip>>::load(s.clip, clip, ctx, err)) {
    err = "clip: " + err;
    return false;
  }
  out = std::move(s);
  return true;
}

void AnimationSystem::add(Animator& a) {
  if (a.liveIndex_ >= 0) return;
  a.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) {
  if (a.liveIndex_ < 0) return;
  const size_t i = static_cast<size_t>(a.liveIndex_);
  // Fills the gap with the last entry to avoid shifting the list. When `a` is itself last, the
  // next line writes its index again, so resetting liveIndex_ has to come at the end.
  live_[i] = live_.back();
  live_[i]->liveIndex_ = static_cast<int>(i);
  live_.pop_back();
  a.liveIndex_ = -1;
}

void AnimationSystem::lateUpdate(World& world) {
  // Events may enable, disable or destroy animators: walk a snapshot of handles, in scene
  // order, so that events of one frame reach their objects in a fixed order.
  std::vector<Animator*> order = live_;
  // Removal reorders live_, so the list order cannot be used as it is.
  std::stable_sort(order.begin(), order.end(), [](const Animator* a, const Animator* b) {
    return a->gameObject().serial() < b->gameObject().serial();
  });
  std::vector<Handle<Animator>> snapshot;
  snapshot.reserve(order.size());
  for (Animator* a : order) snapshot.push_back(a->handle<Animator>());
  const float dt = world.time().delta;
  for (auto& h : snapshot) {
    Animator* a = h.get();
    // An event sent by an animator earlier in the snapshot may have destroyed or disabled this
    // one.
    if (a && a->isActiveAndEnabled()) a->advance(dt);
  }
}

void registerAnim(World& world) {
  world.registry().add<Animator>("Animator");
  world.addSubsystem(std::make_unique<AnimationSystem>());
}

}  // namespace ov
