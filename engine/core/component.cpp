/*
 * Turns changes of the enabled flag into live or dead transitions in the World, and files a
 * behaviour's timed calls with the World's scheduler under the behaviour itself.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace ov {

namespace detail {
bool isDestroyed(const GameObject& o) {
  return o.destroyed();
}
bool isDestroyed(const Component& c) {
  return c.destroyed();
}
}  // namespace detail

World& Component::world() const {
  return object_->world();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  // Stored before the transition, so code run by goLive or goDead already reads the new value. On
  // an inactive or unadopted object only the flag changes.
  enabled_ = on;
  if (!object_ || !object_->adopted_ || !object_->activeInHierarchy()) return;
  if (on) {
    object_->world().goLive(*this);
  } else {
    object_->world().goDead(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Behaviour::invoke(const std::string& name, float delay) {
  World& w = world();
  // The due time is absolute: at time 10 a delay of 2 gives 12.
  w.scheduler().schedule(*this, name, w.time().time + delay, -1);
}

void Behaviour::invokeRepeating(const std::string& name, float first, float interval) {
  World& w = world();
  w.scheduler().schedule(*this, name, w.time().time + first, interval);
}

void Behaviour::cancelInvokes() {
  world().scheduler().cancel(*this);
}
bool Behaviour::isInvoking() const {
  return world().scheduler().pending(*this);
}
bool Behaviour::isInvoking(const std::string& name) const {
  return world().scheduler().pending(*this, name);
}

}  // namespace ov
