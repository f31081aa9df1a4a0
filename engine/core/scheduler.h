// Deferred and repeating named calls of a behaviour's described methods, on game time.
//
// A call belongs to its behaviour: it is dropped when the behaviour is destroyed (a scene
// load destroys it) or cancelled; it still runs while the behaviour is disabled or its object
// inactive. Calls that come due in a frame run in due order (ties in the order they were
// made); a call made while calls run waits at least until the next frame. A repeating call
// runs at most once a frame. Costs: scheduling O(log n); a frame with nothing due O(1).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ov {

class Component;
class World;

class Scheduler {
 public:
  void schedule(Component& owner, const std::string& method, double due, float interval);
  void cancel(const Component& owner);
  void cancel(const Component& owner, const std::string& method);
  bool pending(const Component& owner) const;
  bool pending(const Component& owner, const std::string& method) const;
  // Runs every call due at or before `now` (within a microsecond).
  void run(World& world, double now);
  size_t size() const { return calls_.size(); }

 private:
  struct Call {
    std::weak_ptr<Component> owner;
    const Component* key;
    std::string method;
    float interval;  // < 0: once
    uint64_t id;
  };
  // Ordered by (due time, id).
  std::multimap<std::pair<double, uint64_t>, Call> calls_;
  uint64_t nextId_ = 1;
};

}  // namespace ov
