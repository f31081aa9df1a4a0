// Texture upload bookkeeping: what a paint stroke costs between the pixel writes and the
// platform's upload call.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/texture.h"

namespace {

constexpr int kSide = 512;
constexpr int kRegion = 16;

// A 16 x 16 stamp at a moving place of a 512 x 512 texture: setPixel over the region, apply,
// read the dirty rectangle and copy it into a staging buffer as the front end does, clear.
void BM_SmallRegionUpload(benchmark::State& state) {
  auto t = ov::Texture::create(kSide, kSide);
  t->clearDirty();
  std::vector<uint8_t> staging;
  int frame = 0;
  for (auto _ : state) {
    const int x0 = (frame * 37) % (kSide - kRegion), y0 = (frame * 53) % (kSide - kRegion);
    const ov::Color c{0.5f, 0.25f, float(frame & 1), 1};
    for (int x = x0; x < x0 + kRegion; ++x)
      for (int y = y0; y < y0 + kRegion; ++y) t->setPixel(x, y, c);
    t->apply();
    const ov::PixelRect r = t->dirtyRect();
    t->copyRegion(r, staging);
    t->clearDirty();
    benchmark::DoNotOptimize(staging.data());
    benchmark::ClobberMemory();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * kRegion * kRegion);
}
BENCHMARK(BM_SmallRegionUpload);

// For scale: the same bookkeeping when the whole texture is sent.
void BM_WholeTextureCopy(benchmark::State& state) {
  auto t = ov::Texture::create(kSide, kSide);
  std::vector<uint8_t> staging;
  for (auto _ : state) {
    t->copyRegion(t->bounds(), staging);
    benchmark::DoNotOptimize(staging.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_WholeTextureCopy);

// Reading every pixel as colours, as a coverage count does each call.
void BM_GetAllPixels(benchmark::State& state) {
  auto t = ov::Texture::create(kSide, kSide);
  for (auto _ : state) {
    auto px = t->getPixels();
    benchmark::DoNotOptimize(px.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_GetAllPixels);

}  // namespace

BENCHMARK_MAIN();
