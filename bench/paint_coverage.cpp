// One frame of a face-mask step on a 512 x 512 picture with a 40 x 40 brush: one stamp, two
// coverage reads and the upload of what changed, two ways on the same picture in the same run:
//   BM_PaintFrameRunningCount  the running count (MaskCanvas, what Paint uses): O(1) reads,
//                              the stamped rectangle copied for upload;
//   BM_PaintFrameFullRecount   every pixel read as floats and counted for each read, and the
//                              whole picture copied for upload.
// Both stamp the same way (a Draw stamp at a moving place, then a Clear stamp every other
// frame so that the count keeps changing). After the runs the ratio of the two is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "game/face_mask/mask_canvas.h"

namespace {

constexpr int kSide = 512;
constexpr int kBrush = 40;

std::shared_ptr<ov::Texture> picture(ov::Color c) {
  auto t = ov::Texture::create(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) t->setPixel(x, y, c);
  t->apply();
  t->clearDirty();
  return t;
}

ov::PixelRect brushAt(int frame) {
  return {(frame * 37) % (kSide - kBrush), (frame * 53) % (kSide - kBrush), kBrush, kBrush};
}

// The full recount as a whole-picture read does it: every pixel as floats, all four
// channels tested.
int recount(const ov::Texture& t) {
  const std::vector<ov::Color> px = t.getPixels();
  int n = 0;
  for (const ov::Color& c : px) n += (c.r > 0 && c.g > 0 && c.b > 0 && c.a > 0) ? 1 : 0;
  return n;
}

// One painting frame, as many times as the benchmark asks: a stamp, two coverage reads, the
// copy of what is uploaded. `fullRecount` picks the way to read and upload.
void paintFrames(benchmark::State& state, bool fullRecount) {
  auto source = picture({0.45f, 0.75f, 0.4f, 1});
  ov::MaskCanvas canvas(picture({0.45f, 0.75f, 0.4f, 0}));
  const float total = kSide * kSide;
  std::vector<uint8_t> staging;
  int frame = 0;
  for (auto _ : state) {
    const ov::PixelRect r = brushAt(frame);
    if (frame & 1)
      canvas.clear(r);
    else
      canvas.draw(r, *source);
    ov::Texture& t = *canvas.texture();
    t.apply();
    const auto coverage = [&] {
      return static_cast<float>(fullRecount ? recount(t) : canvas.coloured()) * 100.0f / total;
    };
    float a = coverage();
    float b = coverage();
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    t.copyRegion(fullRecount ? t.bounds() : t.dirtyRect(), staging);
    t.clearDirty();
    benchmark::DoNotOptimize(staging.data());
    benchmark::ClobberMemory();
    ++frame;
  }
}

void BM_PaintFrameRunningCount(benchmark::State& state) {
  paintFrames(state, false);
}
BENCHMARK(BM_PaintFrameRunningCount);

void BM_PaintFrameFullRecount(benchmark::State& state) {
  paintFrames(state, true);
}
BENCHMARK(BM_PaintFrameFullRecount);

// The console output, plus each run's time per frame for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nsPerFrame;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        nsPerFrame[r.benchmark_name()] =
            r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond   ? 1e3
                                       : r.time_unit == benchmark::kMillisecond ? 1e6
                                       : r.time_unit == benchmark::kSecond      ? 1e9
                                                                                : 1.0);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto fast = reporter.nsPerFrame.find("BM_PaintFrameRunningCount");
  const auto slow = reporter.nsPerFrame.find("BM_PaintFrameFullRecount");
  if (fast != reporter.nsPerFrame.end() && slow != reporter.nsPerFrame.end() && fast->second > 0)
    std::printf("paint frame: running count %.2f us, full recount %.2f us, ratio %.1f x\n",
                fast->second / 1e3, slow->second / 1e3, slow->second / fast->second);
  benchmark::Shutdown();
  return 0;
}
