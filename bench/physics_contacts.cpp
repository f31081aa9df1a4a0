// Trigger contacts per fixed step: n trigger colliders (half boxes, half circles) drifting
// through the 6 x 10 unit play area, each with a behaviour that hears every callback.
// Reports the time of one step (moving the colliders, finding the overlaps, telling them)
// and the pairs in contact after it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register.h"

namespace {

class Counter : public ov::Behaviour {
 public:
  long calls = 0;
  void onContactBegin(ov::Collider&) override { ++calls; }
  void onContactStay(ov::Collider&) override { ++calls; }
  void onContactEnd(ov::Collider&) override { ++calls; }
};

struct Mover {
  ov::GameObject* object;
  ov::Vec3 velocity;  // units per step
};

std::vector<Mover> fill(ov::World& w, int n) {
  w.device().setEcho(false);
  ov::registerPhysics(w);
  std::vector<Mover> movers;
  for (int i = 0; i < n; ++i) {
    ov::GameObject& o = w.create("trigger");
    o.setLocalPosition({w.device().randomFloat(-3, 3), w.device().randomFloat(-5, 5), 0});
    if (i % 2 == 0) {
      o.addComponent<ov::BoxCollider2D>().size = {0.4f, 0.4f, 0};
      o.setLocalRotation(w.device().randomFloat(0, 90));
    } else {
      o.addComponent<ov::CircleCollider2D>().radius = 0.2f;
    }
    o.getComponent<ov::Collider>()->isTrigger = true;
    o.addComponent<Counter>();
    movers.push_back(
        {&o, {w.device().randomFloat(-0.05f, 0.05f), w.device().randomFloat(-0.05f, 0.05f), 0}});
  }
  return movers;
}

void move(std::vector<Mover>& movers) {
  for (Mover& m : movers) {
    ov::Vec3 p = m.object->localPosition() + m.velocity;
    if (p.x < -3 || p.x > 3) m.velocity.x = -m.velocity.x;
    if (p.y < -5 || p.y > 5) m.velocity.y = -m.velocity.y;
    m.object->setLocalPosition(p);
  }
}

void BM_ContactsPerStep(benchmark::State& state) {
  ov::World w;
  std::vector<Mover> movers = fill(w, static_cast<int>(state.range(0)));
  ov::PhysicsWorld& physics = *w.subsystem<ov::PhysicsWorld>();
  double pairs = 0, candidates = 0;
  for (auto _ : state) {
    move(movers);
    physics.fixedStep(w, 0.02f);
    pairs += static_cast<double>(physics.lastStep().overlaps);
    candidates += static_cast<double>(physics.lastStep().candidates);
  }
  state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
  state.counters["candidates"] = benchmark::Counter(candidates, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ContactsPerStep)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
