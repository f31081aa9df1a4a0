// Components and behaviours: the pieces attached to scene objects.
//
// Lifecycle (World drives it; every callback is optional):
//   onCreate    once, the first time the object is active in the hierarchy (even when the
//               component itself is disabled)
//   onEnable    each time the component becomes enabled on an object active in the hierarchy
//   onStart     once, at the start of the first frame in which it is enabled and active
//   onUpdate    every frame while enabled and active, after onStart
//   onPress / onRelease / onClick / onPointerEnter / onPointerExit   pointer over its collider
//   onContactBegin / Stay / End(other)                                trigger contacts
//   onDisable   when it stops being enabled-and-active (also just before onDestroy)
//   onDestroy   when it or its object is destroyed, if onCreate ran
// Inactive objects get no callbacks; disabled components get no frame callbacks (onStart,
// onUpdate). Pointer and contact callbacks reach every component of an active object,
// enabled or not, as do named calls and messages (see World): a handler that must stay
// quiet while its component is disabled tests enabled() itself.
#pragma once

#include <memory>
#include <string>

#include "engine/core/handle.h"

namespace ov {

class World;
class GameObject;
class Collider;
struct ClassInfo;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  World& world() const;
  // The registered description of this component's class (never null once attached).
  const ClassInfo& classInfo() const { return *info_; }

  bool enabled() const { return enabled_; }
  // Enabling or disabling runs onEnable / onDisable when the object is active in the hierarchy.
  void setEnabled(bool on);
  // Enabled and on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  template <class T = Component>
  Handle<T> handle() {
    return Handle<T>(std::static_pointer_cast<T>(shared_from_this()));
  }

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onPress() {}
  virtual void onRelease() {}
  virtual void onClick() {}
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  virtual void onContactBegin(Collider&) {}
  virtual void onContactStay(Collider&) {}
  virtual void onContactEnd(Collider&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* object_ = nullptr;
  const ClassInfo* info_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;  // onCreate ran
  bool live_ = false;     // onEnable ran without a matching onDisable
  bool started_ = false;  // onStart ran
  bool destroyed_ = false;
};

// A behaviour is a component written by the game. It adds the named-call helpers; everything
// else is Component's.
class Behaviour : public Component {
 public:
  // Calls the described method `name` after `delay` seconds of game time.
  void invoke(const std::string& name, float delay);
  // Calls `name` after `first` seconds, then every `interval` seconds.
  void invokeRepeating(const std::string& name, float first, float interval);
  // Drops every pending call of this behaviour.
  void cancelInvokes();
  // True when any call (or, given a name, a call of that name) is pending.
  bool isInvoking() const;
  bool isInvoking(const std::string& name) const;
};

}  // namespace ov
