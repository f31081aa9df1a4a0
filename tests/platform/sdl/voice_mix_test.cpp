// The audio callback's mixing, sample by sample: sums, clipping, late joins, loops, the pause.
#include "platform/sdl/voice_mix.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// `frames` stereo frames of a constant left and right value.
std::vector<int16_t> level(size_t frames, int16_t left, int16_t right) {
  std::vector<int16_t> s(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    s[2 * i] = left;
    s[2 * i + 1] = right;
  }
  return s;
}

// Frame i holds i on the left and -i on the right: a position can be read from the output.
std::vector<int16_t> ramp(size_t frames) {
  std::vector<int16_t> s(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    s[2 * i] = static_cast<int16_t>(i);
    s[2 * i + 1] = static_cast<int16_t>(-static_cast<int>(i));
  }
  return s;
}

VoiceMix::Slot slot(uint64_t id, const std::vector<int16_t>& pcm, float gain = 1, bool loop = false,
                    size_t start = 0) {
  return VoiceMix::Slot{id, pcm.data(), pcm.size() / 2, start, gain, loop};
}

std::vector<int16_t> mixed(VoiceMix& mix, size_t frames) {
  std::vector<int16_t> out(frames * 2, 12345);  // not silence: every sample must be written
  mix.mix(out.data(), frames);
  return out;
}

TEST(VoiceMixTest, TwoVoicesSumAndClipPerSample) {
  // Each voice plays `a` (or `b`) on the left and its negation on the right.
  struct Case {
    const char* what;
    int16_t a, b;
    float gainA, gainB;
    int16_t left, right;
  };
  const Case cases[] = {
      {"quiet voices sum exactly", 12000, 9000, 1, 1, 21000, -21000},
      {"volumes scale each voice", 12000, 9000, 0.5f, 1, 15000, -15000},
      {"opposite signs cancel", 30000, -30000, 1, 1, 0, 0},
      {"over the top and under the bottom clip", 20000, 20000, 1, 1, 32767, -32768},
      {"the largest sums clip too", 32767, 32767, 1, 1, 32767, -32768},
      {"a volume over 1 counts as 1", 20000, 10000, 4, 1, 30000, -30000},
      {"a silent voice adds nothing", 30000, 10000, 0, 1, 10000, -10000},
  };
  for (const Case& c : cases) {
    auto a = level(300, c.a, static_cast<int16_t>(-c.a));
    auto b = level(300, c.b, static_cast<int16_t>(-c.b));
    VoiceMix mix;
    VoiceMix::Table t{};
    t[0] = slot(1, a, c.gainA);
    t[5] = slot(2, b, c.gainB);
    mix.take(t, false);
    // More frames than one pass of the accumulator: the sum holds across passes.
    auto out = mixed(mix, 1200);
    for (size_t f = 0; f < 300; ++f) {
      ASSERT_EQ(out[2 * f], c.left) << c.what << " at frame " << f;
      ASSERT_EQ(out[2 * f + 1], c.right) << c.what << " at frame " << f;
    }
    for (size_t f = 300; f < 1200; ++f) ASSERT_EQ(out[2 * f], 0) << c.what << " after the end";
  }
}

// A joins first; B joins half way through A: the overlap is the clipped sum, then B goes on
// alone where it is, then silence.
TEST(VoiceMixTest, AVoiceJoiningLaterOverlapsTheFirst) {
  auto a = level(100, 10000, -10000);
  auto b = level(100, 25000, -25000);
  VoiceMix mix;
  VoiceMix::Table t{};
  t[0] = slot(1, a);
  mix.take(t, false);
  auto first = mixed(mix, 50);
  t[1] = slot(2, b);
  mix.take(t, false);  // A keeps its place: the same voice id
  auto rest = mixed(mix, 150);
  EXPECT_EQ(first[0], 10000);
  EXPECT_EQ(first[99], -10000);
  for (size_t f = 0; f < 50; ++f) {
    ASSERT_EQ(rest[2 * f], 32767) << f;  // 35000 clipped
    ASSERT_EQ(rest[2 * f + 1], -32768) << f;
  }
  for (size_t f = 50; f < 100; ++f) ASSERT_EQ(rest[2 * f], 25000) << f;
  for (size_t f = 100; f < 150; ++f) ASSERT_EQ(rest[2 * f], 0) << f;
  EXPECT_FALSE(mix.sounding(0));
  EXPECT_FALSE(mix.sounding(1));
}

TEST(VoiceMixTest, LateStartsLoopsAndEnds) {
  auto r = ramp(100);
  VoiceMix mix;
  VoiceMix::Table t{};
  t[0] = slot(1, r, 1, true, 70);    // a looping voice joining late goes on with its whole clip
  t[1] = slot(2, r, 1, false, 100);  // at its very end: silent at once
  mix.take(t, false);
  EXPECT_FALSE(mix.sounding(1));
  auto out = mixed(mix, 60);
  EXPECT_EQ(out[0], 70);
  EXPECT_EQ(out[2 * 29], 99);
  EXPECT_EQ(out[2 * 30], 0);  // round again from the start
  EXPECT_EQ(out[2 * 59 + 1], -29);
  EXPECT_EQ(mix.position(0), 30u);

  t[0].loop = false;  // the engine stops the loop: it plays to its end and falls silent
  mix.take(t, false);
  out = mixed(mix, 80);
  EXPECT_EQ(out[0], 30);
  EXPECT_EQ(out[2 * 69], 99);
  EXPECT_EQ(out[2 * 70], 0);
  EXPECT_FALSE(mix.sounding(0));

  t[0] = slot(3, r);  // a new voice in the same slot starts afresh
  mix.take(t, false);
  EXPECT_EQ(mixed(mix, 5)[2 * 4], 4);
}

TEST(VoiceMixTest, ThePauseHoldsEveryVoiceWhereItIs) {
  auto r = ramp(1000);
  VoiceMix mix;
  VoiceMix::Table t{};
  t[0] = slot(1, r);
  mix.take(t, false);
  mixed(mix, 10);
  t[1] = slot(2, r, 1, false, 500);  // started while paused
  mix.take(t, true);
  auto held = mixed(mix, 300);
  for (int16_t s : held) ASSERT_EQ(s, 0);
  EXPECT_EQ(mix.position(0), 10u);
  EXPECT_EQ(mix.position(1), 500u);
  mix.take(t, false);
  auto out = mixed(mix, 1);
  EXPECT_EQ(out[0], 10 + 500);
  EXPECT_EQ(out[1], -10 - 500);
}

}  // namespace
}  // namespace ov
