// One frame of a scene of 1,000 objects with one behaviour each, and finds by name and tag.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.h"

namespace {

// Writes a new rotation on each update, so the measured frame includes a transform change per
// object and not just the call.
class Spinner : public ov::Behaviour {
 public:
  void onUpdate() override { gameObject().setLocalRotation(gameObject().localRotation() + 1); }
};

void fill(ov::World& w, int n) {
  w.device().setEcho(false);
  w.settings().openInMemory();
  w.registry().add<Spinner>("Spinner");
  for (int i = 0; i < n; ++i) {
    ov::GameObject& o = w.create("obj" + std::to_string(i));
    // With n = 1000 this tags 100 objects "vetdo", the first being obj0.
    o.setTag(i % 10 == 0 ? "vetdo" : "other");
    o.addComponent<Spinner>();
  }
  w.frame(1 / 60.f);  // starts
}

void BM_Frame1000(benchmark::State& state) {
  ov::World w;
  fill(w, 1000);
  // fill has already run one frame, so the behaviours' start is not part of the timing.
  for (auto _ : state) w.frame(1 / 60.f);
}
BENCHMARK(BM_Frame1000);

void BM_FindByName(benchmark::State& state) {
  ov::World w;
  fill(w, 1000);
  // Built outside the loop so that making the string is not timed.
  const std::string name = "obj777";
  for (auto _ : state) benchmark::DoNotOptimize(w.find(name));
}
BENCHMARK(BM_FindByName);

void BM_FindAllByTag(benchmark::State& state) {
  ov::World w;
  fill(w, 1000);
  for (auto _ : state) benchmark::DoNotOptimize(w.findAllWithTag("vetdo"));
}
BENCHMARK(BM_FindAllByTag);

// obj0, the first object created, already carries the tag, so this measures a look-up that has a
// match among the earliest objects.
void BM_FindFirstByTag(benchmark::State& state) {
  ov::World w;
  fill(w, 1000);
  for (auto _ : state) benchmark::DoNotOptimize(w.findWithTag("vetdo"));
}
BENCHMARK(BM_FindFirstByTag);

}  // namespace

BENCHMARK_MAIN();
