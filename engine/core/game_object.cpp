/*
 * Carries out changes to a scene object's identity, activation, place in the tree and transform,
 * and tells the world about those it has to act on. Until the world has adopted an object, the
 * same calls change only its own data and run no callbacks. Parents own their children through
 * shared pointers, while children point back with plain ones; world-space values come from walking
 * those back pointers. Destroyed children may still be in the list, so lookups skip them.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace ov {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
  if (name == name_) return;
  // The world is told after the change, so the old name is kept to pass along; the object itself
  // already shows the new one.
  std::string old = std::move(name_);
  name_ = std::move(name);
  if (adopted_) world_->renamed(*this, old, tag_);
}

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  if (adopted_) world_->renamed(*this, name_, old);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

void GameObject::setActive(bool on) {
  if (active_ == on || destroyed_) return;
  // Under an inactive ancestor both readings are false, so flipping the flag runs no callbacks.
  const bool before = activeInHierarchy();
  active_ = on;
  const bool after = activeInHierarchy();
  if (!adopted_ || before == after) return;
  if (after) {
    world_->activate(*this);
  } else {
    world_->deactivate(*this);
  }
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

void GameObject::setSurvivesLoads(bool on) {
  root().survives_ = on;
}
bool GameObject::survivesLoads() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->survives_;
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_)
    if (!c->destroyed_) out.push_back(c.get());
  return out;
}

size_t GameObject::childCount() const {
  return static_cast<size_t>(
      std::count_if(children_.begin(), children_.end(), [](auto& c) { return !c->destroyed_; }));
}

GameObject* GameObject::child(size_t index) const {
  for (auto& c : children_) {
    if (c->destroyed_) continue;
    // The index counts live children only: with A destroyed, then B and C, child(1) passes B,
    // drops to 0 and returns C.
    if (index == 0) return c.get();
    --index;
  }
  return nullptr;
}

GameObject* GameObject::findChild(const std::string& path) const {
  const GameObject* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    // Only the first live child of that name is followed. If it lacks the rest of the path the
    // search fails, even when a later sibling of the same name has it.
    for (auto& c : at->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // World values are derived from the parent chain, so they must be read before parent_ changes.
  const Vec3 wp = position();
  const Vec3 ws = worldScale();
  const float wr = rotation();
  const bool before = activeInHierarchy();
  // The old parent's list may hold the last owning pointer; this one keeps the object alive
  // through the erase.
  std::shared_ptr<GameObject> self = shared_from_this();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(self);
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    const Vec3 ps = parent_ ? parent_->worldScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    // World scale 2 under a parent of scale 4 becomes local 0.5. A parent scale of 0 cannot be
    // divided out, so the world scale is taken as it is.
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  const bool after = activeInHierarchy();
  if (adopted_ && before != after) {
    if (after) {
      world_->activate(*this);
    } else {
      world_->deactivate(*this);
    }
  }
}

Vec3 GameObject::transformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const GameObject* o = this; o; o = o->parent_)
    p = rotate2D(p.scaled(o->localScale_), o->localRotation_) + o->localPosition_;
  return p;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
  // Ancestors are undone first, from the root down, then this object's own offset, rotation and
  // scale: the reverse of transformPoint. An axis scaled by 0 comes back as 0.
  Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  p = rotate2D(p - localPosition_, -localRotation_);
  auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Vec3 GameObject::worldScale() const {
  Vec3 s{1, 1, 1};
  for (const GameObject* o = this; o; o = o->parent_) s = s.scaled(o->localScale_);
  return s;
}

float GameObject::rotation() const {
  float r = 0;
  for (const GameObject* o = this; o; o = o->parent_) r += o->localRotation_;
  return r;
}

void GameObject::setRotation(float degrees) {
  // Rotations add up along the chain, so world 90 under a parent at 30 is stored as 60.
  localRotation_ = degrees - (parent_ ? parent_->rotation() : 0);
}

Component& GameObject::attach(std::shared_ptr<Component> c, const ClassInfo& info) {
  c->object_ = this;
  c->info_ = &info;
  components_.push_back(c);
  if (adopted_ && activeInHierarchy()) {
    Component& ref = *c;
    if (!ref.created_) {
      // Set before the call, so that onCreate runs once even if it leads back here.
      ref.created_ = true;
      ref.onCreate();
    }
    // onCreate may have disabled or destroyed the component or deactivated the object, so
    // everything is asked again before going live.
    if (ref.enabled_ && !ref.destroyed_ && activeInHierarchy()) world_->goLive(ref);
  }
  return *c;
}

}  // namespace ov
