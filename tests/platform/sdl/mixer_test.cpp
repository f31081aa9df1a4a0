// The mixer against SDL's dummy audio driver (plays in real time, no sound card): which
// channels play what the engine says is sounding.
#include "platform/sdl/mixer.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>

#include "sdl_test_support.h"

namespace ov {
namespace {

std::shared_ptr<AudioClip> tone(int channels, int rate, float seconds) {
  std::vector<int16_t> s(static_cast<size_t>(rate * seconds) * channels);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
  return std::make_shared<AudioClip>("tone", channels, rate, std::move(s));
}

Voice voice(uint64_t id, std::shared_ptr<AudioClip> clip, double position = 0, float volume = 1,
            bool loop = false) {
  return Voice{std::move(clip), position, volume, loop, id};
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useDrivers("dummy");
    mixer = std::make_unique<Mixer>([this](const std::string& l) { log.push_back(l); });
    ASSERT_TRUE(mixer->open()) << (log.empty() ? "" : log[0]);
  }
  void TearDown() override {
    mixer.reset();
    SDL_Quit();
  }

  std::vector<std::string> log;
  std::unique_ptr<Mixer> mixer;
};

TEST_F(MixerTest, VoicesStartFollowTheirVolumeAndStop) {
  auto clip = tone(1, 22050, 1);
  mixer->sync({voice(1, clip)}, false);
  const int ch = mixer->channelOf(1);
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(Mix_Playing(ch));
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME);

  mixer->sync({voice(1, clip, 0.02, 0.5f)}, false);
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(mixer->channelOf(1), ch);

  mixer->sync({}, false);
  EXPECT_EQ(mixer->channelOf(1), -1);
  EXPECT_FALSE(Mix_Playing(ch));
  EXPECT_EQ(mixer->voicesPlaying(), 0u);
}

TEST_F(MixerTest, ARestartIsANewVoiceOnItsOwnChannel) {
  auto clip = tone(2, 44100, 1);
  mixer->sync({voice(1, clip), voice(2, clip)}, false);
  EXPECT_NE(mixer->channelOf(1), mixer->channelOf(2));
  EXPECT_EQ(mixer->clipsCached(), 1u);  // converted once
  mixer->sync({voice(3, clip)}, false);
  EXPECT_EQ(mixer->channelOf(1), -1);
  EXPECT_GE(mixer->channelOf(3), 0);
  EXPECT_EQ(mixer->voicesPlaying(), 1u);
}

TEST_F(MixerTest, TheGlobalPauseHoldsEveryChannel) {
  auto clip = tone(1, 48000, 1);
  mixer->sync({voice(1, clip)}, false);
  mixer->sync({voice(1, clip), voice(2, clip)}, true);
  EXPECT_TRUE(Mix_Paused(mixer->channelOf(1)));
  EXPECT_TRUE(Mix_Paused(mixer->channelOf(2)));  // started while paused
  mixer->sync({voice(1, clip), voice(2, clip)}, false);
  EXPECT_FALSE(Mix_Paused(mixer->channelOf(1)));
  EXPECT_FALSE(Mix_Paused(mixer->channelOf(2)));
}

TEST_F(MixerTest, ALateVoiceStartsWhereItIs) {
  auto clip = tone(1, Mixer::kFrequency, 1);
  mixer->sync({voice(1, clip)}, false);
  const Uint32 whole = Mix_GetChunk(mixer->channelOf(1))->alen;
  struct Case {
    const char* what;
    double position;
    bool loop;
    bool plays;
    double fraction;  // of the whole clip left to play
  };
  const Case cases[] = {
      {"just started", 0.01, false, true, 1},
      {"half way", 0.5, false, true, 0.5},
      {"looping, on its third pass", 2.25, true, true, 0.75},
      {"at its end", 1.0, false, false, 0},
  };
  uint64_t id = 10;
  for (const Case& c : cases) {
    mixer->sync({voice(++id, clip, c.position, 1, c.loop)}, false);
    const int ch = mixer->channelOf(id);
    ASSERT_EQ(ch >= 0, c.plays) << c.what;
    if (ch < 0) continue;
    EXPECT_NEAR(static_cast<double>(Mix_GetChunk(ch)->alen) / whole, c.fraction, 0.01) << c.what;
  }
}

TEST_F(MixerTest, MoreVoicesTakeMoreChannelsUpToTheLimit) {
  auto clip = tone(1, 22050, 1);
  std::vector<Voice> many;
  for (uint64_t i = 1; i <= Mixer::kMaxChannels + 6; ++i) many.push_back(voice(i, clip));
  mixer->sync(many, false);
  EXPECT_EQ(mixer->voicesPlaying(), static_cast<size_t>(Mixer::kMaxChannels));
  EXPECT_EQ(mixer->channelOf(Mixer::kMaxChannels + 1), -1);
}

TEST_F(MixerTest, ClipsThatAreGoneAreDropped) {
  mixer->sync({voice(1, tone(1, 22050, 1))}, false);
  EXPECT_EQ(mixer->clipsCached(), 1u);
  for (int i = 0; i < 120; ++i) mixer->sync({}, false);
  EXPECT_EQ(mixer->clipsCached(), 0u);
}

TEST(MixerWithoutDeviceTest, IsSilentAndSaysSoOnce) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  std::vector<std::string> log;
  {
    Mixer mixer([&](const std::string& l) { log.push_back(l); });
    EXPECT_FALSE(mixer.open());
    mixer.sync({voice(1, tone(1, 22050, 1))}, false);
    EXPECT_EQ(mixer.channelOf(1), -1);
  }
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("no sound: ", 0), 0u) << log[0];
  SDL_Quit();
}

// Left open for the process's exit: going stops the channels at once and the device stays
// open (TearDown's SDL_Quit closes it here).
TEST_F(MixerTest, LeftOpenForExitStopsEveryChannelWithoutClosing) {
  mixer->sync({voice(1, tone(2, 48000, 2), 0, 1, true)}, false);
  ASSERT_EQ(Mix_Playing(-1), 1);
  mixer->leaveDeviceOpen();
  mixer.reset();
  EXPECT_EQ(Mix_Playing(-1), 0);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1) << "the device was closed";
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  Mix_CloseAudio();
}

}  // namespace
}  // namespace ov
