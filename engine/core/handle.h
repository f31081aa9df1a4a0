// Weak handles: how objects and components refer to each other across frames.
//
// A Handle<T> names a scene object or a component without owning it. Once its target is
// destroyed (World::destroy), the handle reads as empty at once, even though the storage
// lives on until the end of the frame. Reading a handle costs one weak-pointer lock.
#pragma once

#include <memory>

namespace ov {

class GameObject;
class Component;

namespace detail {
bool isDestroyed(const GameObject& o);
bool isDestroyed(const Component& c);
}  // namespace detail

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  explicit Handle(std::weak_ptr<T> p) : ptr_(std::move(p)) {}
  template <class U>
  Handle(const Handle<U>& other) : ptr_(other.weak()) {}

  // The target, or nullptr when empty or destroyed.
  T* get() const {
    auto p = ptr_.lock();
    if (!p || detail::isDestroyed(*p)) return nullptr;
    return p.get();  // the owner keeps it alive until the end of the frame at least
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  void reset() { ptr_.reset(); }
  const std::weak_ptr<T>& weak() const { return ptr_; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace ov
