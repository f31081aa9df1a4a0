/*
 * Drives one SoundEffect and the AudioSource beside it on BGScreen, and checks which clip plays,
 * whether it loops and how loud it is. The effects share that single source, so starting one
 * replaces another. Single-clip calls leave the source alone when muted or when their clip is
 * empty, whereas the finishing call stops it first and then picks from a list. SetUp steps one
 * frame, so a test begins with the start sound already playing.
 */
#include "game/audio/sound_effect.h"

#include <set>

#include "engine/audio/audio_source.h"
#include "game/common/moves.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

constexpr const char* kScreen = R"({"objects": [{"name": "BGScreen", "components": [
  {"type": "AudioSource"},
  {"type": "SoundEffect", "audio_start": "sounds/intro.wav", "audio_Finish": "sounds/success.wav",
   "audio_xanuoc": "sounds/water.wav", "audio_Cap": "sounds/pop.wav",
   "audio_star1": "sounds/done_1.wav", "audio_star2": "sounds/done_2.wav",
   "audio_tiem": "sounds/done_3.wav", "audio_CapSucess": "sounds/done_4.wav",
   "audio_DoneAction": ["sounds/done_1.wav", "sounds/done_2.wav", "sounds/done_3.wav"]}]}]})";

class SoundEffectTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    build(kScreen);
    step();
  }
  SoundEffect& fx() { return *SoundEffect::find(w()); }
  AudioSource& source() { return *named("BGScreen").getComponent<AudioSource>(); }
  // A stored 1 mutes, so the value reads opposite to its key.
  void mute(bool on) { w().settings().setInt("IsSound", on ? 1 : 0); }
};

TEST_F(SoundEffectTest, TheStartSoundPlaysBeforeTheFirstFrame) {
  EXPECT_EQ(playing("BGScreen"), "intro");
}

TEST_F(SoundEffectTest, EachSingleClipOperationPlaysItsClipAtFullVolume) {
  struct Case {
    void (SoundEffect::*play)();
    const char* clip;
    bool loop;
  };
  const Case cases[] = {
      {&SoundEffect::PlayAudioStart, "intro", false},
      {&SoundEffect::PlayAudioStar1, "done_1", false},
      {&SoundEffect::PlayAudioStar2, "done_2", false},
      {&SoundEffect::PlayAudioCap, "pop", false},
      {&SoundEffect::PlayAudioTiem, "done_3", false},
      {&SoundEffect::PlayAudioXanuoc, "water", true},
      {&SoundEffect::PlayAudioCapSucess, "done_4", false},
      {&SoundEffect::PlayAudioFinishScreen, "success", false},
  };
  for (const Case& c : cases) {
    // Lowered before each call, so the check below proves that the call itself puts the volume
    // back to 1.
    source().setVolume(0.3f);
    (fx().*c.play)();
    EXPECT_EQ(playing("BGScreen"), c.clip);
    // Water is the only looping row and done_4 comes right after it, so this also shows that the
    // loop flag is cleared again.
    EXPECT_EQ(source().loop(), c.loop) << c.clip;
    EXPECT_FLOAT_EQ(source().volume(), 1) << c.clip;
  }
}

TEST_F(SoundEffectTest, MutedSingleClipsLeaveThePlayingEffectAlone) {
  fx().PlayAudioXanuoc();
  mute(true);
  fx().PlayAudioCap();
  fx().PlayAudioFinishScreen();
  EXPECT_EQ(playing("BGScreen"), "water");
  EXPECT_TRUE(source().loop());
}

TEST_F(SoundEffectTest, AnEmptyClipLeavesThePlayingEffectAlone) {
  fx().PlayAudioXanuoc();
  fx().audio_Cap = nullptr;
  fx().PlayAudioCap();
  EXPECT_EQ(playing("BGScreen"), "water");
}

TEST_F(SoundEffectTest, TheCapSoundEndsTheWaterLoop) {
  fx().PlayAudioXanuoc();
  step(30);
  fx().PlayAudioCap();
  EXPECT_EQ(playing("BGScreen"), "pop");
  EXPECT_FALSE(source().loop());
  step(10);  // pop is 0.06 s long and plays once
  EXPECT_EQ(playing("BGScreen"), "");
}

TEST_F(SoundEffectTest, FinishActionSilencesAWaterLoopEvenWhenMuted) {
  fx().PlayAudioXanuoc();
  mute(true);
  playStepDone(w());
  // Muting holds back the new clip but not the stop, otherwise a loop started earlier would run
  // on.
  EXPECT_EQ(playing("BGScreen"), "");
  step(5);
  EXPECT_FALSE(source().isPlaying());
}

TEST_F(SoundEffectTest, FinishActionPicksEachClipOfTheListAndPlaysItOnce) {
  std::set<std::string> heard;
  // If the three clips are equally likely, 60 rounds miss a given one with a chance of (2/3)^60,
  // about 3 in 10^11.
  for (int i = 0; i < 60; ++i) {
    fx().PlayAudioXanuoc();
    playStepDone(w());  // cuts whatever plays and picks afresh
    heard.insert(playing("BGScreen"));
    EXPECT_FALSE(source().loop());
  }
  EXPECT_EQ(heard, (std::set<std::string>{"done_1", "done_2", "done_3"}));
}

TEST_F(SoundEffectTest, ASecondFinishActionCutsTheFirstAndStartsItsPickAfresh) {
  fx().audio_DoneAction = {fx().audio_tiem};  // one clip: the second pick is the same one
  fx().PlayAudioFinishAction();
  step(6);
  const float into = source().time();
  ASSERT_GT(into, 0);
  fx().PlayAudioFinishAction();
  EXPECT_EQ(playing("BGScreen"), "done_3");
  step();
  // A position below the one reached after six frames means a restart, not the first playback
  // running on.
  EXPECT_LT(source().time(), into);
}

TEST_F(SoundEffectTest, FinishActionWithAnEmptyListOrAnEmptyPickOnlyStops) {
  fx().audio_DoneAction.clear();
  fx().PlayAudioXanuoc();
  fx().PlayAudioFinishAction();
  EXPECT_EQ(playing("BGScreen"), "");
  // Here the list is not empty but the picked entry is, and the water must stop all the same.
  fx().audio_DoneAction = {nullptr};
  fx().PlayAudioXanuoc();
  fx().PlayAudioFinishAction();
  EXPECT_EQ(playing("BGScreen"), "");
}

TEST_F(SoundEffectTest, WithoutBGScreenTheStepDoneSoundIsSilent) {
  w().destroy(named("BGScreen"));
  // No step lies between destroy() and this lookup, so the object must be out of reach within the
  // same frame.
  EXPECT_EQ(SoundEffect::find(w()), nullptr);
  playStepDone(w());  // nothing to reach, nothing to fail
}

TEST_F(SoundEffectTest, StopAudioEffectStopsEvenWhenMuted) {
  fx().PlayAudioXanuoc();
  mute(true);
  w().sendMessage(named("BGScreen"), "StopAudioEffect");
  EXPECT_EQ(playing("BGScreen"), "");
}

}  // namespace
}  // namespace ov::test
