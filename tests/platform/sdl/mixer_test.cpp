// The mixer against SDL's dummy audio driver (plays in real time, no sound card): which
// channels play what the engine says is sounding. The disk driver (writes what the device
// plays to a file) shows what reaches the ear.
#include "platform/sdl/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "sdl_test_support.h"

namespace ov {
namespace {

std::shared_ptr<AudioClip> tone(int channels, int rate, float seconds) {
  std::vector<int16_t> s(static_cast<size_t>(rate * seconds) * channels);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
  return std::make_shared<AudioClip>("tone", channels, rate, std::move(s));
}

// A mono clip of one constant value at the mixer's rate.
std::shared_ptr<AudioClip> level(int16_t value, float seconds) {
  std::vector<int16_t> s(static_cast<size_t>(Mixer::kFrequency * seconds), value);
  return std::make_shared<AudioClip>("level", 1, Mixer::kFrequency, std::move(s));
}

Voice voice(uint64_t id, std::shared_ptr<AudioClip> clip, double position = 0, float volume = 1,
            bool loop = false) {
  return Voice{std::move(clip), position, volume, loop, id};
}

// Waits (at most 5 s) until the audio callback plays from the latest table.
bool waitForDevice(const Mixer& mixer) {
  for (int i = 0; i < 2500 && !mixer.caughtUp(); ++i) SDL_Delay(2);
  return mixer.caughtUp();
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
  EXPECT_NE(mixer->slot(ch).pcm, nullptr);
  EXPECT_EQ(mixer->slot(ch).gain, 1.0f);
  // Converted to stereo at the device's rate.
  EXPECT_NEAR(static_cast<double>(mixer->slot(ch).frames) / mixer->frequency(), 1.0, 0.001);
  EXPECT_TRUE(waitForDevice(*mixer));

  mixer->sync({voice(1, clip, 0.02, 0.5f)}, false);
  EXPECT_EQ(mixer->slot(ch).gain, 0.5f);
  EXPECT_EQ(mixer->channelOf(1), ch);
  mixer->sync({voice(1, clip, 0.03, std::nanf(""))}, false);
  EXPECT_EQ(mixer->slot(ch).gain, 0.0f);

  mixer->sync({}, false);
  EXPECT_EQ(mixer->channelOf(1), -1);
  EXPECT_EQ(mixer->slot(ch).pcm, nullptr);
  EXPECT_EQ(mixer->voicesPlaying(), 0u);
  EXPECT_TRUE(waitForDevice(*mixer));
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

TEST_F(MixerTest, ALateVoiceStartsWhereItIs) {
  auto clip = tone(1, Mixer::kFrequency, 1);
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
    const VoiceMix::Slot& s = mixer->slot(ch);
    EXPECT_NEAR(static_cast<double>(s.frames - s.start) / s.frames, c.fraction, 0.01) << c.what;
    EXPECT_EQ(s.loop, c.loop) << c.what;
  }
}

TEST_F(MixerTest, MoreVoicesTakeMoreChannelsUpToTheLimit) {
  auto clip = tone(1, 22050, 1);
  std::vector<Voice> many;
  for (uint64_t i = 1; i <= Mixer::kMaxChannels + 6; ++i) many.push_back(voice(i, clip));
  mixer->sync(many, false);
  EXPECT_EQ(mixer->voicesPlaying(), static_cast<size_t>(Mixer::kMaxChannels));
  EXPECT_EQ(mixer->channelOf(Mixer::kMaxChannels + 1), -1);
  // A channel that comes free goes to a voice that waited.
  many.erase(many.begin());
  mixer->sync(many, false);
  EXPECT_EQ(mixer->voicesPlaying(), static_cast<size_t>(Mixer::kMaxChannels));
  EXPECT_GE(mixer->channelOf(Mixer::kMaxChannels + 1), 0);
}

// Dropped once the clip is gone and the callback plays from a table without it.
TEST_F(MixerTest, ClipsThatAreGoneAreDropped) {
  mixer->sync({voice(1, tone(1, 22050, 1))}, false);
  EXPECT_EQ(mixer->clipsCached(), 1u);
  for (int i = 0; i < 4000 && mixer->clipsCached() > 0; ++i) {
    mixer->sync({}, false);
    SDL_Delay(1);
  }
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

// Left open for the process's exit: going stops the callback at once and the device stays
// open (closed here by hand). The callback never runs again: ASan would catch it reading the
// freed mixer during the wait.
TEST_F(MixerTest, LeftOpenForExitStopsTheCallbackWithoutClosing) {
  mixer->sync({voice(1, tone(2, 48000, 2), 0, 1, true)}, false);
  ASSERT_TRUE(waitForDevice(*mixer));
  const SDL_AudioDeviceID device = mixer->device();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);
  mixer->leaveDeviceOpen();
  mixer.reset();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PAUSED) << "the device was closed";
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  SDL_Delay(60);
  SDL_CloseAudioDevice(device);
}

// What the device plays, written by SDL's disk driver: two overlapping voices sum (and clip),
// the pause silences them, and they go on after it.
TEST(MixerOnDiskTest, TheDeviceHearsTheSumAndThePause) {
  const std::string file = ::testing::TempDir() + "ovelspire_mixer_disk.raw";
  std::remove(file.c_str());
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  std::vector<std::string> log;
  auto mixer = std::make_unique<Mixer>([&](const std::string& l) { log.push_back(l); });
  ASSERT_TRUE(mixer->open()) << (log.empty() ? "" : log[0]);
  ASSERT_EQ(mixer->frequency(), Mixer::kFrequency);
  auto quiet = level(12000, 0.5f);
  auto loud = level(25000, 0.5f);
  const std::vector<Voice> both = {voice(1, quiet, 0, 1, true), voice(2, quiet, 0, 0.75f, true),
                                   voice(3, loud, 0, 1, true)};
  // 12000 + 9000 = 21000 first; with the loud voice 46000, clipped to 32767.
  mixer->sync({both[0], both[1]}, false);
  ASSERT_TRUE(waitForDevice(*mixer));
  SDL_Delay(120);
  mixer->sync(both, false);
  ASSERT_TRUE(waitForDevice(*mixer));
  SDL_Delay(120);
  mixer->sync(both, true);
  ASSERT_TRUE(waitForDevice(*mixer));
  SDL_Delay(120);
  mixer->sync(both, false);
  ASSERT_TRUE(waitForDevice(*mixer));
  SDL_Delay(120);
  mixer.reset();  // closes the device and its file
  SDL_Quit();
  ::unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  ASSERT_GT(bytes.size(), 4u * 1024);
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  // Runs of equal frames, left and right alike: (silence before the first voice, when a
  // buffer was played before it,) the pair, all three, silence, all three again.
  std::vector<int16_t> runs;
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    ASSERT_EQ(s[i], s[i + 1]) << "frame " << i / 2;
    if (runs.empty() || runs.back() != s[i]) runs.push_back(s[i]);
  }
  if (!runs.empty() && runs.front() == 0) runs.erase(runs.begin());
  const std::vector<int16_t> want = {21000, 32767, 0, 32767};
  EXPECT_EQ(runs, want);
}

}  // namespace
}  // namespace ov
