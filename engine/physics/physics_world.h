// Trigger contacts between colliders, computed in fixed steps.
//
// Every fixed step (frame phase 3: each 0.02 s of game time, at most 8 a frame, none while
// the time scale is 0) the PhysicsWorld finds every overlapping pair of live colliders
// (enabled, on objects active in the hierarchy) where at least one is a trigger. Two
// colliders on the same object never pair; a parent and its child do. Then, pair by pair in
// a fixed order (the order in which the colliders first went live):
//   - the first step a pair overlaps:   onContactBegin(other)
//   - each later step it still does:    onContactStay(other)
//   - the step it stops overlapping, or one side has been disabled, deactivated or
//     destroyed:                        onContactEnd(other)
// Each callback goes to every component of one collider's object that is not destroyed,
// enabled or not, while that object is active in the hierarchy, with the other collider;
// then the same for the other object. A disabled behaviour thus hears contacts (it tests its
// own enabled flag where that matters). A side whose object was destroyed or deactivated
// hears nothing more; when only its collider was disabled or destroyed, its object's other
// components are told the end like the other side. The collider handed to onContactEnd may itself
// be destroyed: its object stays readable until that callback has returned.
//
// Callbacks may destroy, disable or move anything. A pair whose side stops being live
// during a step's callbacks gets no further Begin or Stay in that step: a pending Begin is
// dropped (the pair never began), a pending Stay becomes its End. Components added during a
// callback are told from the next callback on. Colliders going live mid-step take part from
// the next step.
//
// While the callbacks of a step run, world.time().delta reads the step length.
//
// Broad phase: sort-and-sweep over the colliders' bounds along the axis on which they spread
// more, then the exact test on pairs whose bounds overlap; about O(n log n + k) a step for n
// colliders and k pairs that meet along that axis.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/physics/collider.h"

namespace ov {

class World;

class PhysicsWorld : public Subsystem {
 public:
  // Takes in the colliders already live in `world`; later ones join as they go live.
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One step: finds the overlaps and delivers begin, stay and end.
  void fixedStep(World& world, float dt) override;

  // Every live collider, in no particular order. Changes as colliders go live or stop being
  // live, so copy it before calling anything that may enable, disable or destroy.
  const std::vector<Collider*>& colliders() const { return live_; }
  // Pairs in contact after the last step.
  size_t contactCount() const { return contacts_.size(); }

  // Figures of the last step, for benchmarks and tests.
  struct StepStats {
    size_t colliders = 0;   // live colliders with a usable shape
    size_t candidates = 0;  // pairs that may touch whose bounds meet along the sweep axis
    size_t overlaps = 0;    // pairs in contact
  };
  const StepStats& lastStep() const { return stats_; }

 private:
  friend class Collider;
  enum class Event : uint8_t { Begin, Stay, End };

  struct Entry {  // one live collider during a step's broad phase
    Collider* collider;
    GameObject* object;
    Shape2D shape;
    Bounds bounds;
    float lo, hi;  // the bounds along the sweep axis
    bool trigger;
  };
  struct Overlap {  // a pair found this step, lower id first
    uint64_t a, b;
    Collider* ca;
    Collider* cb;
  };
  struct Contact {  // a pair in contact; holds both colliders until its end is told
    uint64_t a = 0, b = 0;
    std::shared_ptr<Collider> ca, cb;
    bool dropped = false;
  };
  struct Pending {  // what a step will tell: an index into next_ (Begin, Stay) or contacts_ (End)
    Event event;
    size_t index;
  };
  // Keeps a collider that left with contacts, and its object chain, readable until its ends
  // have been told.
  struct Kept {
    std::shared_ptr<Collider> collider;
    std::vector<std::shared_ptr<GameObject>> chain;
  };

  void add(Collider& c);
  void remove(Collider& c);  // stopped being live (onDisable)
  void forget(Collider& c);  // destructor: no callbacks, no keeping
  void unlist(Collider& c);

  void findOverlaps();
  void sweepAlongWiderAxis();
  void mergeContacts();
  void deliver();
  void tell(Event e, Collider& self, Collider& other);
  void settle();

  std::vector<Collider*> live_;
  uint64_t nextId_ = 1;
  std::vector<Entry> entries_, sorted_;
  std::vector<std::pair<float, size_t>> keys_;
  std::vector<Overlap> overlaps_;
  std::vector<Contact> contacts_, next_;
  std::vector<Pending> pending_;
  std::map<uint64_t, Kept> kept_;
  StepStats stats_;
};

}  // namespace ov
