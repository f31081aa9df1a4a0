// Scene objects: name, tag, activation, hierarchy, transform and components.
//
// Objects are made and destroyed through World (World::create, World::destroy, copies of
// templates, scene loads). An object is active in the hierarchy when it and all its ancestors
// are active. Transform values are 2D: a rotation in degrees about z; world values are derived
// from the parents on every read (hierarchies are shallow), so there is no cache to go stale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ov {

class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(World& world, std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  Handle<GameObject> handle() { return Handle<GameObject>(weak_from_this()); }

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  // Creation order; finds and frame callbacks walk objects in this order.
  uint64_t serial() const { return serial_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Activating runs onCreate (first time) and onEnable down the subtree that becomes active;
  // deactivating runs onDisable on what was live. Finds see the change at once.
  void setActive(bool on);
  bool destroyed() const { return destroyed_; }

  // Survive scene loads. Only whole trees survive, so this marks the root of this object.
  void setSurvivesLoads(bool on);
  bool survivesLoads() const;

  GameObject* parent() const { return parent_; }
  GameObject& root();
  // Live (not destroyed) children in order.
  std::vector<GameObject*> children() const;
  size_t childCount() const;
  GameObject* child(size_t index) const;
  // Finds a descendant by a path of names separated by '/' ("Panel/Button"), active or not.
  GameObject* findChild(const std::string& path) const;
  // Moves this object under `parent` (nullptr: to the scene root). With keepWorld the world
  // position, scale and rotation stay where they were.
  void setParent(GameObject* parent, bool keepWorld = true);

  // Transform.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 position() const;  // world position
  void setPosition(Vec3 world);
  Vec3 worldScale() const;  // product of the scales up the chain
  float rotation() const;   // world rotation in degrees
  void setRotation(float degrees);
  // Object space to world space and back (position, scale and rotation of the whole chain).
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Components. Finds skip destroyed components.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // The first component of T here or in a descendant (active or not).
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* c : children())
      if (auto* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Adds a component of a registered class; its callbacks run as for a freshly made object.
  template <class T>
  T& addComponent();
  // Adds an already made component (the scene loader's and the copier's way in).
  Component& attach(std::shared_ptr<Component> c, const ClassInfo& info);
  size_t componentCount() const { return components_.size(); }
  Component* componentAt(size_t i) const { return components_[i].get(); }

 private:
  friend class World;
  friend class Component;
  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  uint64_t serial_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  bool adopted_ = false;  // belongs to the world (not a scene being built)
  bool survives_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
};

}  // namespace ov
