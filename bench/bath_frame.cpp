// A frame of Play4's shower step: 26 bubbles on the face and the wash area sweeping over
// them (contacts every physics step, each bubble's shrink, the finish test), in a scene
// padded with N plain objects; beside it the padded scene alone, so that the difference is
// what the bubbles cost, and shows that their lookups do not grow with the scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace {

ov::GameObject* named(ov::World& w, const std::string& name) {
  for (ov::GameObject* o : w.objects())
    if (o->name() == name) return o;
  return nullptr;
}

std::unique_ptr<ov::World> bath(int padding) {
  ov::AppOptions o;
  o.headless = true;
  o.testRun = true;
  std::string err;
  auto w = ov::makeWorld(o, err);
  if (!w) return nullptr;
  w->device().setEcho(false);
  if (!w->loadSceneNow("Play4")) return nullptr;
  for (int i = 0; i < padding; ++i) w->create("filler" + std::to_string(i)).setTag("other");
  w->frame(1 / 60.f);
  // the puff over every bubble point, one frame each
  ov::GameObject* puff = named(*w, "Puff");
  puff->setActive(true);
  puff->getComponent<ov::Collider>()->setEnabled(true);
  for (ov::GameObject* point : w->objects())
    if (point->name() == "BotPos") {
      puff->setPosition(point->position());
      w->frame(0.02f);
      puff->setPosition({-2.8f, -4.8f, 0});
      w->frame(0.02f);
    }
  return w;
}

void BM_ShowerFrame(benchmark::State& state) {
  auto w = bath(static_cast<int>(state.range(0)));
  if (!w || w->findAllWithTag("bubbleTag").size() != 26) {
    state.SkipWithError("Play4 did not reach 26 bubbles");
    return;
  }
  ov::GameObject* shower = named(*w, "Shower");
  int frame = 0;
  for (auto _ : state) {
    const float x = 1.6f * std::sin(float(frame++) * 0.05f);
    shower->setPosition({x, 2.65f, 0});  // the wash area over the eyes' rows
    w->frame(1 / 60.f);
    state.PauseTiming();
    for (ov::GameObject* b : w->findAllWithTag("bubbleTag"))
      if (b->localScale().x < 0.7f) b->setLocalScale({1, 1, 1});  // washed forever
    state.ResumeTiming();
  }
  state.counters["bubbles"] = double(w->findAllWithTag("bubbleTag").size());
}
BENCHMARK(BM_ShowerFrame)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same padded scene at its first frame, no bubble and nothing moving: what the padding
// itself costs a frame.
void BM_PaddedSceneFrame(benchmark::State& state) {
  ov::AppOptions o;
  o.headless = true;
  o.testRun = true;
  std::string err;
  auto w = ov::makeWorld(o, err);
  if (w) w->device().setEcho(false);
  if (!w || !w->loadSceneNow("Play4")) {
    state.SkipWithError("Play4 did not load");
    return;
  }
  for (int i = 0; i < state.range(0); ++i) w->create("filler" + std::to_string(i)).setTag("other");
  for (auto _ : state) w->frame(1 / 60.f);
}
BENCHMARK(BM_PaddedSceneFrame)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
