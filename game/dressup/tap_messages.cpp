/*
 * Turns one click into a list of by-name calls, made at once or queued by game time. onClick puts
 * each delayed call into waiting_ and schedules one SendDue for it; SendDue carries no index and
 * takes the front entry, so the queue must stay sorted by due time.
 */
#include "game/dressup/tap_messages.h"

#include <algorithm>

#include "game/common/mute.h"

namespace ov {

void TapMessages::describe(Describe<TapMessages>& d) {
  d.field("Targets", &TapMessages::Targets);
  d.field("Methods", &TapMessages::Methods);
  d.field("Args", &TapMessages::Args);
  d.field("Delays", &TapMessages::Delays);
  d.method("SendDue", &TapMessages::SendDue);
}

void TapMessages::onClick() {
  World& w = world();
  if (paused(w)) return;
  for (size_t i = 0; i < Methods.size(); ++i) {
    const float delay = i < Delays.size() ? Delays[i] : 0.0f;
    if (delay <= 0) {
      send(i);
      continue;
    }
    const Waiting entry{w.time().time + delay, i};
    // upper_bound inserts after entries with the same due time: delays 2, 1, 1 for entries 0, 1, 2
    // give the queue 1, 2, 0.
    auto at = std::upper_bound(waiting_.begin(), waiting_.end(), entry,
                               [](const Waiting& a, const Waiting& b) { return a.due < b.due; });
    waiting_.insert(at, entry);
    invoke("SendDue", delay);
  }
}

void TapMessages::SendDue() {
  if (waiting_.empty()) return;
  const size_t entry = waiting_.front().entry;
  waiting_.erase(waiting_.begin());
  send(entry);
}

void TapMessages::send(size_t i) {
  World& w = world();
  GameObject* target = i < Targets.size() ? Targets[i].get() : nullptr;
  if (!target) target = &gameObject();
  const Value arg = i < Args.size() ? Value{Args[i]} : Value{};
  bool answered = false;
  // The call stands left of ||, so it still runs on later components after one has answered.
  for (Component* c : target->getComponents<Component>())
    if (c->classInfo().method(Methods[i])) answered = w.callMethod(*c, Methods[i], arg) || answered;
  if (!answered) w.log("TapMessages: no " + Methods[i] + " on '" + target->name() + "'");
}

}  // namespace ov
