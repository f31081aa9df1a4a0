// The audio callback's mixing: one 1024-frame buffer (21 ms at 48 kHz) with 1 to 64 voices.
//
//   build/release/bench/bench_voice_mix
#include "platform/sdl/voice_mix.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void BM_MixBuffer(benchmark::State& state) {
  const auto voices = static_cast<size_t>(state.range(0));
  std::vector<int16_t> pcm(48000 * 2);
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(12000 * std::sin(static_cast<double>(i) * 0.01));
  ov::VoiceMix mix;
  ov::VoiceMix::Table table{};
  for (size_t v = 0; v < voices; ++v)
    table[v] = ov::VoiceMix::Slot{v + 1, pcm.data(), pcm.size() / 2, v * 100, 0.5f, true};
  mix.take(table, false);
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    mix.mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(2)->Arg(4)->Arg(16)->Arg(64);

// What the callback does under the lock when the main thread handed a new table.
void BM_TakeTable(benchmark::State& state) {
  std::vector<int16_t> pcm(4800 * 2);
  ov::VoiceMix mix;
  ov::VoiceMix::Table table{};
  for (size_t v = 0; v < 4; ++v)
    table[v] = ov::VoiceMix::Slot{v + 1, pcm.data(), pcm.size() / 2, 0, 1, false};
  float gain = 0;
  for (auto _ : state) {
    table[0].gain = gain = gain > 0.5f ? 0 : gain + 0.01f;
    mix.take(table, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TakeTable);

}  // namespace

BENCHMARK_MAIN();
