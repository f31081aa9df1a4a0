#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/world.h"

namespace ov {

void Scheduler::schedule(Component& owner, const std::string& method, double due, float interval) {
  const uint64_t id = nextId_++;
  calls_.emplace(std::make_pair(due, id),
                 Call{owner.weak_from_this(), &owner, method, interval, id});
}

void Scheduler::cancel(const Component& owner) {
  for (auto it = calls_.begin(); it != calls_.end();)
    it = it->second.key == &owner ? calls_.erase(it) : std::next(it);
}

void Scheduler::cancel(const Component& owner, const std::string& method) {
  for (auto it = calls_.begin(); it != calls_.end();)
    it = (it->second.key == &owner && it->second.method == method) ? calls_.erase(it)
                                                                   : std::next(it);
}

bool Scheduler::pending(const Component& owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](auto& kv) { return kv.second.key == &owner; });
}

bool Scheduler::pending(const Component& owner, const std::string& method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](auto& kv) {
    return kv.second.key == &owner && kv.second.method == method;
  });
}

void Scheduler::run(World& world, double now) {
  // Frame times are float sums: a call due within a microsecond of now is due now.
  now += 1e-6;
  // Only calls that existed when the frame's turn came run now; their ids are below this.
  const uint64_t limit = nextId_;
  while (!calls_.empty()) {
    auto it = calls_.begin();
    if (it->first.first > now) break;
    // Skip entries made during this run (they wait for the next frame).
    while (it != calls_.end() && it->first.first <= now && it->second.id >= limit) ++it;
    if (it == calls_.end() || it->first.first > now) break;
    Call call = std::move(it->second);
    const double due = it->first.first;
    calls_.erase(it);
    auto owner = call.owner.lock();
    if (!owner || owner->destroyed()) continue;
    if (call.interval >= 0) {
      // Next run one interval after this one was due, but never twice in a frame.
      double next = due + std::max(call.interval, 1e-6f);
      const uint64_t id = nextId_++;
      call.id = id;
      calls_.emplace(std::make_pair(std::max(next, now + 1e-9), id), call);
    }
    if (!world.callMethod(*owner, call.method))
      world.log("invoke: " + owner->classInfo().name + " has no method '" + call.method + "'");
  }
}

}  // namespace ov
