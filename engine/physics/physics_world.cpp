/*
 * Tracks which collider pairs touch and tells their objects when a contact begins, lasts or ends.
 * Each step rebuilds the overlaps from live_, merges them with the previous step's contacts_ into
 * next_ and pending_, delivers the callbacks, then settles the records. Both lists are ordered by
 * collider ids, which the merge depends on. Callbacks may change live_ at will, because delivery
 * works from pending_ and from records that share ownership of their colliders.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/world.h"

namespace ov {

PhysicsWorld::PhysicsWorld(World& world) {
  for (GameObject* o : world.objects())
    for (Collider* c : o->getComponents<Collider>())
      if (c->isActiveAndEnabled()) add(*c);
}

PhysicsWorld::~PhysicsWorld() {
  // Contact records may release colliders after this body has run; with a null physics_ their
  // destructors do not call back into this object.
  for (Collider* c : live_) c->physics_ = nullptr;
  live_.clear();
}

// ---- the live list ----

void PhysicsWorld::add(Collider& c) {
  if (c.physics_) return;
  // The id is given once and survives leaving and rejoining, so a collider's place in the callback
  // order stays the same.
  if (c.id_ == 0) c.id_ = nextId_++;
  c.physics_ = this;
  c.slot_ = live_.size();
  live_.push_back(&c);
}

// Constant-time removal: the last collider moves into the freed slot, so taking A out of [A, B, C]
// leaves [C, B]. If c is itself the last, it is written over itself and popped.
void PhysicsWorld::unlist(Collider& c) {
  Collider* last = live_.back();
  live_[c.slot_] = last;
  last->slot_ = c.slot_;
  live_.pop_back();
  c.physics_ = nullptr;
}

void PhysicsWorld::remove(Collider& c) {
  unlist(c);
  // Without contact records no End is owed, so nothing has to be kept. A collider that left,
  // rejoined and left again may already have an entry.
  if (c.contacts_ == 0 || kept_.count(c.id_)) return;
  Kept k;
  k.collider = std::static_pointer_cast<Collider>(c.shared_from_this());
  // Parents are held too, since an End callback may still read the transform chain of the object.
  for (GameObject* o = &c.gameObject(); o; o = o->parent())
    k.chain.push_back(o->shared_from_this());
  kept_.emplace(c.id_, std::move(k));
}

// Runs from the destructor, where shared_from_this would throw, so it only unlists.
void PhysicsWorld::forget(Collider& c) {
  unlist(c);
}

// ---- a step ----

void PhysicsWorld::fixedStep(World& world, float dt) {
  findOverlaps();
  mergeContacts();
  Time& time = world.time();
  const float frameDelta = time.delta;
  // Callbacks read the step length as delta; the frame's own value is put back afterwards.
  time.delta = dt;
  deliver();
  time.delta = frameDelta;
  settle();
}

void PhysicsWorld::findOverlaps() {
  entries_.clear();
  overlaps_.clear();
  for (Collider* c : live_) {
    const Shape2D shape = c->worldShape();
    // Has to come before the sweep, because a NaN edge would break the ordering its sort relies
    // on. The flag limits the log to one message per collider.
    if (!shape.finite()) {
      if (!c->reportedBadShape_) {
        c->reportedBadShape_ = true;
        c->world().log(c->classInfo().name + " on '" + c->gameObject().name() +
                       "': its world shape is not finite (position, scale or size); it takes "
                       "part in no contact");
      }
      continue;
    }
    entries_.push_back({c, &c->gameObject(), shape, shape.bounds(), 0, 0, c->isTrigger});
  }
  sweepAlongWiderAxis();

  stats_ = {};
  stats_.colliders = entries_.size();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    // Entries are sorted by lo, so the first one that starts beyond e.hi ends the search for e.
    // Equal edges still count, as touching is contact.
    for (size_t j = i + 1; j < entries_.size() && entries_[j].lo <= e.hi; ++j) {
      const Entry& o = entries_[j];
      if (!(e.trigger || o.trigger) || e.object == o.object) continue;
      ++stats_.candidates;
      if (!e.bounds.overlaps(o.bounds) || !overlaps(e.shape, o.shape)) continue;
      const uint64_t ie = e.collider->id_, io = o.collider->id_;
      // The lower id goes first so that a pair has one form whatever the sweep order: 7 meeting 3
      // is stored as (3, 7).
      if (ie < io) {
        overlaps_.push_back({ie, io, e.collider, o.collider});
      } else {
        overlaps_.push_back({io, ie, o.collider, e.collider});
      }
    }
  }
  std::sort(overlaps_.begin(), overlaps_.end(),
            [](const Overlap& l, const Overlap& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; });
}

// Sorts the entries by their lower edge along the axis on which their centres spread more,
// so that the sweep meets fewer pairs that are close on one axis only.
void PhysicsWorld::sweepAlongWiderAxis() {
  if (entries_.empty()) return;
  double sx = 0, sy = 0, sxx = 0, syy = 0;
  for (const Entry& e : entries_) {
    sx += e.shape.x;
    sy += e.shape.y;
    sxx += double(e.shape.x) * e.shape.x;
    syy += double(e.shape.y) * e.shape.y;
  }
  const double n = double(entries_.size());
  // Compares n times the variance on each axis, with ties going to x. Centres at x 0 and 10 give
  // 100 - 100 / 2 = 50, and at y 0 and 2 give 4 - 4 / 2 = 2, so the sweep runs along x.
  const bool alongX = sxx - sx * sx / n >= syy - sy * sy / n;
  keys_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    e.lo = alongX ? e.bounds.minX : e.bounds.minY;
    e.hi = alongX ? e.bounds.maxX : e.bounds.maxY;
    keys_.push_back({e.lo, i});
  }
  // Sorting small keys and then moving the entries once is cheaper than sorting entries.
  std::sort(keys_.begin(), keys_.end(), [](const auto& l, const auto& r) {
    // The index breaks ties, so equal edges sort the same way each time.
    return l.first != r.first ? l.first < r.first : l.second < r.second;
  });
  sorted_.clear();
  for (const auto& k : keys_) sorted_.push_back(entries_[k.second]);
  entries_.swap(sorted_);
}

// Walks the last step's contacts and this step's overlaps together (both sorted by ids):
// a pair only in the overlaps begins, one in both stays, one only in the contacts ends.
void PhysicsWorld::mergeContacts() {
  next_.clear();
  pending_.clear();
  auto before = [](uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
  };
  size_t i = 0, j = 0;
  // With old contacts (1,2), (1,3) and overlaps (1,3), (2,3), this queues End for (1,2), Stay for
  // (1,3) and Begin for (2,3).
  while (i < contacts_.size() || j < overlaps_.size()) {
    const bool haveOld = i < contacts_.size(), haveNew = j < overlaps_.size();
    if (haveOld &&
        (!haveNew || before(contacts_[i].a, contacts_[i].b, overlaps_[j].a, overlaps_[j].b))) {
      // An ended record stays in contacts_, so its index remains valid until settle clears the
      // list.
      pending_.push_back({Event::End, i++});
    } else if (haveNew && (!haveOld || before(overlaps_[j].a, overlaps_[j].b, contacts_[i].a,
                                              contacts_[i].b))) {
      const Overlap& o = overlaps_[j++];
      Contact c;
      c.a = o.a;
      c.b = o.b;
      c.ca = std::static_pointer_cast<Collider>(o.ca->shared_from_this());
      c.cb = std::static_pointer_cast<Collider>(o.cb->shared_from_this());
      // Counts the records naming each collider; remove and settle use this to decide whether a
      // departed collider must be kept.
      ++o.ca->contacts_;
      ++o.cb->contacts_;
      next_.push_back(std::move(c));
      pending_.push_back({Event::Begin, next_.size() - 1});
    } else {
      next_.push_back(std::move(contacts_[i++]));
      ++j;
      pending_.push_back({Event::Stay, next_.size() - 1});
    }
  }
}

void PhysicsWorld::deliver() {
  for (const Pending& p : pending_) {
    Contact& c = p.event == Event::End ? contacts_[p.index] : next_[p.index];
    Event e = p.event;
    // Checked just before telling, since an earlier callback in this step may have disabled or
    // destroyed either side. A dropped Begin is never told, while a Stay goes out as End.
    if (e != Event::End && !(c.ca->isActiveAndEnabled() && c.cb->isActiveAndEnabled())) {
      c.dropped = true;
      if (e == Event::Begin) continue;
      e = Event::End;
    }
    tell(e, *c.ca, *c.cb);
    tell(e, *c.cb, *c.ca);
  }
}

void PhysicsWorld::tell(Event e, Collider& self, Collider& other) {
  GameObject& o = self.gameObject();
  // The count is taken up front so that components added by a callback are not told, and checked
  // again in the loop in case the list shrinks.
  const size_t n = o.componentCount();
  for (size_t k = 0; k < n && k < o.componentCount(); ++k) {
    Component* c = o.componentAt(k);
    // Enabled or not: a disabled behaviour still hears its object's contacts.
    if (c->destroyed() || !o.activeInHierarchy()) continue;
    switch (e) {
      case Event::Begin:
        c->onContactBegin(other);
        break;
      case Event::Stay:
        c->onContactStay(other);
        break;
      case Event::End:
        c->onContactEnd(other);
        break;
    }
  }
}

// Drops the ended and dropped pairs, and what was kept only for them.
void PhysicsWorld::settle() {
  // Must follow deliver, because these records keep the ended colliders alive while callbacks use
  // them.
  for (const Pending& p : pending_) {
    if (p.event != Event::End) continue;
    --contacts_[p.index].ca->contacts_;
    --contacts_[p.index].cb->contacts_;
  }
  contacts_.clear();
  for (Contact& c : next_) {
    if (c.dropped) {
      --c.ca->contacts_;
      --c.cb->contacts_;
    } else {
      // Moving in order keeps contacts_ sorted by ids for the next merge.
      contacts_.push_back(std::move(c));
    }
  }
  next_.clear();
  pending_.clear();
  for (auto it = kept_.begin(); it != kept_.end();)
    it = it->second.collider->contacts_ == 0 ? kept_.erase(it) : std::next(it);
  stats_.overlaps = contacts_.size();
}

}  // namespace ov
