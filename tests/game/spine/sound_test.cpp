/*
 * Checks the sound component, which plays through four audio sources below BG, and the separate
 * intro component on its own object. The "IsSound" setting is inverted: 1 mutes and 0 lets sounds
 * play. Time passes only through frames() and tap(), at a sixtieth of a second per frame by
 * default.
 */
#include "game/audio/sound.h"

#include "engine/audio/audio_source.h"
#include "game_world.h"

namespace ov::test {
namespace {

class SoundTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    build(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "BG", "components": [
        {"type": "Sound", "audioBG": "BG/Music", "audioClick": "BG/Click", "audio_NPT": "BG/Intro",
         "audio_beatuful": "BG/Beautiful", "soundBG": ["sounds/music.wav", "sounds/water.wav"],
         "particlesTouch": "prefabs/touch_sparkle.json"}],
       "children": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music.wav", "loop": true}]},
        {"name": "Click", "components": [{"type": "AudioSource", "clip": "sounds/click.wav"}]},
        {"name": "Intro", "components": [{"type": "AudioSource", "clip": "sounds/intro.wav"}]},
        {"name": "Beautiful", "components": [{"type": "AudioSource", "clip": "sounds/success.wav"}]}]},
      {"name": "Jingle", "components": [
        {"type": "AudioSource", "clip": "sounds/done_1.wav"}, {"type": "intro"}]}]})");
    sound = Sound::find(w());
    ASSERT_NE(sound, nullptr);
  }
  AudioSource& source(const char* path) {
    return *named("BG").findChild(path)->getComponent<AudioSource>();
  }
  Sound* sound = nullptr;
};

// A track change while muted swaps the clip but starts nothing. PlayAudioBG() looks at the setting
// when called, so the new track is heard once sound is back on.
TEST_F(SoundTest, MutedTrackChangeWaitsForTheNextPlay) {
  w().settings().setInt("IsSound", 1);
  sound->SetMusicBG(1);
  EXPECT_EQ(source("Music").clip()->name(), "water");
  EXPECT_FALSE(source("Music").isPlaying());
  w().settings().setInt("IsSound", 0);
  sound->PlayAudioBG();
  EXPECT_TRUE(source("Music").isPlaying());
  EXPECT_EQ(source("Music").clip()->name(), "water");
  sound->SetMusicBG(5);  // outside the list: logged, nothing changes
  EXPECT_TRUE(w().device().logged("Sound.SetMusicBG: no track 5"));
  EXPECT_EQ(source("Music").clip()->name(), "water");
}

TEST_F(SoundTest, ClickRestartsButTheBeautifulSoundDoesNot) {
  sound->PlayAudioClick();
  sound->PlayAudioBeautyful();
  frames(3);
  // Both sounds are three frames in. A restarted click is one frame in after the next step, so
  // below clickAt, while the other sound has moved past beautyAt.
  const float clickAt = source("Click").time(), beautyAt = source("Beautiful").time();
  EXPECT_GT(beautyAt, 0);
  sound->PlayAudioClick();
  sound->PlayAudioBeautyful();
  frames(1);
  EXPECT_LT(source("Click").time(), clickAt);
  EXPECT_GT(source("Beautiful").time(), beautyAt);
}

// The wait is checked from both sides of 1.5 s: 60 frames is 1 s, and 100 frames is about 1.67 s.
TEST_F(SoundTest, IntroPlaysAfterOneAndAHalfSecondsEvenWhenMuted) {
  w().settings().setInt("IsSound", 1);
  frames(60);  // 1 s
  auto& jingle = *named("Jingle").getComponent<AudioSource>();
  EXPECT_TRUE(jingle.isWaiting());
  frames(40);
  EXPECT_TRUE(jingle.isPlaying());
  EXPECT_FALSE(jingle.isWaiting());
  EXPECT_FALSE(source("Intro").isPlaying());  // the start sound obeys the mute setting
}

TEST_F(SoundTest, TouchEffectOnFreshPressesOnlyWhileRunning) {
  frames(1);
  // Counts live effect objects by name, so the checks hold only while an earlier sparkle still
  // exists.
  auto sparks = [&] {
    int n = 0;
    for (GameObject* o : w().objects()) n += o->name() == "TouchSparkle";
    return n;
  };
  w().time().timeScale = 0;
  tap({1, 1, 0});
  EXPECT_EQ(sparks(), 0);
  w().time().timeScale = 1;
  tap({1, 1, 0});
  EXPECT_EQ(sparks(), 1);
  // A small tolerance, as the point goes from world to screen and back.
  EXPECT_NEAR(named("TouchSparkle").position().x, 1, 1e-3);
  w().input().pointerHeld = true;  // held, not a fresh press
  frames(5);
  EXPECT_EQ(sparks(), 1);
}

}  // namespace
}  // namespace ov::test
