/*
 * Drives an AudioSource through World::frame and checks what it reports: playing, waiting,
 * position, and the voices given to the mixer. SetUp registers audio before it adds the first
 * source. The shared clip lasts 30 frames, so expected times follow from frame counts, and checks
 * near an end sit a frame to either side of it, because summed float frame times may land just
 * before or after the exact moment. Calls such as play set the source's state, frames move it on,
 * and AudioSystem::voices shows the outcome.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/register.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {
namespace {

constexpr float kFrame = 1 / 60.f;

// A World with audio and a half-second mono clip; frames are 1/60 s.
class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    w.device().setEcho(false);
    registerAudio(w);
    // 500 mono samples at 1000 per second make 0.5 s, or 30 frames.
    clip = std::make_shared<AudioClip>("half", 1, 1000, std::vector<int16_t>(500));
    w.assets().put("sounds/half.wav", clip);
    source = &w.create("speaker").addComponent<AudioSource>();
    source->setClip(clip);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(kFrame);
  }
  AudioSystem& system() { return *AudioSystem::of(w); }

  World w;
  std::shared_ptr<AudioClip> clip;
  AudioSource* source = nullptr;
};

TEST_F(Audio, PlaysToTheClipsEndOnRealTime) {
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  frames(15);
  EXPECT_NEAR(source->time(), 0.25f, 1e-4);
  w.time().timeScale = 0;  // game time stands; sound does not
  // 15 + 14 = 29 frames are 0.483 s, just inside the clip; two more make 0.517 s, past its end.
  frames(14);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29 * kFrame, 1e-4);
  frames(2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  EXPECT_TRUE(system().voices().empty());
}

TEST_F(Audio, LoopingWrapsUntilLoopIsTurnedOffThenEndsAtTheClipsEnd) {
  source->setLoop(true);
  source->play();
  frames(40);  // 0.667 s: once round and a third of the way again
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 40 * kFrame - 0.5f, 1e-4);
  source->setLoop(false);
  // 59 frames in all are 0.983 s, short of the 1.0 s where the second pass ends; 61 are past it.
  // Turning the loop off lets the current pass finish instead of cutting it.
  frames(19);
  EXPECT_TRUE(source->isPlaying());
  frames(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, DelayedPlayWaitsOnRealTimeThenPlaysTheWholeClip) {
  w.time().timeScale = 0;
  source->playDelayed(0.25f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->isWaiting());
  frames(14);
  EXPECT_TRUE(source->isWaiting());
  EXPECT_EQ(source->time(), 0);
  EXPECT_TRUE(system().voices().empty()) << "a waiting source is not heard";
  // 16 frames are 0.267 s. The 0.017 s beyond the wait already counts as clip position, so a start
  // that falls inside a frame loses no time.
  frames(2);
  EXPECT_FALSE(source->isWaiting());
  EXPECT_NEAR(source->time(), 16 * kFrame - 0.25f, 1e-4);
  ASSERT_EQ(system().voices().size(), 1u);
  frames(28);
  EXPECT_TRUE(source->isPlaying());
  frames(2);  // 0.25 s wait + 0.5 s clip < 46 frames
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, GlobalPauseHoldsPositionsAndDelayedStarts) {
  AudioSource& later = w.create("later").addComponent<AudioSource>();
  later.setClip(clip);
  source->play();
  later.playDelayed(0.1f);
  frames(3);
  system().setPaused(true);
  EXPECT_TRUE(system().paused());
  // A full second outlasts both the clip and the 0.1 s wait, so either would have run out if the
  // pause did not hold it. A paused source still reports that it is playing.
  frames(60);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 3 * kFrame, 1e-5);
  EXPECT_TRUE(later.isWaiting());
  system().setPaused(false);
  frames(4);  // 7 frames of playing time: the 0.1 s wait is over
  EXPECT_NEAR(source->time(), 7 * kFrame, 1e-5);
  EXPECT_FALSE(later.isWaiting());
  EXPECT_NEAR(later.time(), 7 * kFrame - 0.1f, 1e-5);
}

TEST_F(Audio, APlayDuringAFrameStartsCountingWithTheNextFrame) {
  // Calls play from onUpdate for as long as its handle is set, which puts the call in the middle
  // of World::frame.
  struct Player : Component {
    Handle<AudioSource> target;
    void onUpdate() override {
      if (target) target->play();
    }
  };
  frames(1);
  auto& p = w.create("player").addComponent<Player>();
  p.target = source->handle<AudioSource>();
  frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  // With the handle still set, the next update would restart the clip and its position would be 0
  // again.
  p.target.reset();
  frames(1);
  EXPECT_NEAR(source->time(), kFrame, 1e-6);
}

TEST_F(Audio, VoicesTellTheMixerWhatPlaysAndRestartsAreNewVoices) {
  // Volume is held to 0..1: 3 reaches the mixer as 1, and the -1 below reads back as 0.
  source->setVolume(3);
  source->play();
  frames(6);
  auto voices = system().voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, clip);
  EXPECT_NEAR(voices[0].position, 0.1, 1e-5);
  EXPECT_EQ(voices[0].volume, 1.0f);
  EXPECT_FALSE(voices[0].loop);
  const uint64_t first = voices[0].id;
  // Playing again replaces the voice rather than adding a second one, and the new id tells a
  // restart from a change of position.
  source->play();
  ASSERT_EQ(system().voices().size(), 1u);
  EXPECT_NE(system().voices()[0].id, first);
  EXPECT_EQ(system().voices()[0].position, 0);
  source->setVolume(-1);
  EXPECT_EQ(source->volume(), 0);
}

TEST_F(Audio, StopClipChangeAndDeactivationEndPlayback) {
  const struct {
    const char* label;
    void (*end)(AudioSource&, std::shared_ptr<AudioClip>);
  } cases[] = {
      {"stop", [](AudioSource& s, std::shared_ptr<AudioClip>) { s.stop(); }},
      {"other clip",
       [](AudioSource& s, std::shared_ptr<AudioClip> c) {
         s.setClip(std::make_shared<AudioClip>("other", 1, 1000, std::vector<int16_t>(10)));
         (void)c;
       }},
      {"disable", [](AudioSource& s, std::shared_ptr<AudioClip>) { s.setEnabled(false); }},
      {"deactivate",
       [](AudioSource& s, std::shared_ptr<AudioClip>) { s.gameObject().setActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AudioSource& s = w.create(c.label).addComponent<AudioSource>();
    s.setClip(clip);
    // The wait is three frames long, so after six the source is about 0.05 s into the clip when
    // the case ends it.
    s.playDelayed(0.05f);
    frames(6);
    c.end(s, clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    frames(1);
    EXPECT_FALSE(s.isPlaying()) << "a stopped wait never starts";
  }
  // Same clip again keeps playing.
  source->play();
  // The same pointer is no change of clip, unlike the "other clip" case above.
  source->setClip(clip);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, NoClipOrInactiveSourceDoesNotPlayAndSaysSo) {
  AudioSource& empty = w.create("empty").addComponent<AudioSource>();
  empty.play();
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_TRUE(w.device().logged("AudioSource on 'empty': play without a clip"));
  source->gameObject().setActive(false);
  source->play();
  EXPECT_FALSE(source->isPlaying());
  // One line came from the missing clip, the other from the inactive source.
  EXPECT_EQ(w.device().logLines().size(), 2u);
}

TEST_F(Audio, SceneFieldsPlayOnAwakeAndNamedCalls) {
  Json doc = Json::parse(R"({"objects": [
      {"name": "music", "components": [{"type": "AudioSource", "clip": "sounds/half.wav",
                                        "loop": true, "volume": 0.5, "playOnAwake": true}]},
      {"name": "quiet", "components": [{"type": "AudioSource", "clip": "sounds/half.wav"}]}]})");
  SceneBuild b = buildScene(w, doc, "s.json");
  // The message is evaluated only when the check fails, so errors[0] is not read from an empty
  // list.
  ASSERT_TRUE(b.ok()) << b.errors[0];
  for (auto& r : b.roots) w.adopt(r);
  auto* music = w.find("music")->getComponent<AudioSource>();
  auto* quiet = w.find("quiet")->getComponent<AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  EXPECT_EQ(music->volume(), 0.5f);
  EXPECT_FALSE(quiet->isPlaying());

  EXPECT_TRUE(w.callMethod(*quiet, "playDelayed", 0.2f));
  EXPECT_TRUE(quiet->isWaiting());
  EXPECT_TRUE(w.callMethod(*music, "stop"));
  EXPECT_FALSE(music->isPlaying());

  // Re-enabling a play-on-awake source starts it again.
  GameObject& object = music->gameObject();
  object.setActive(false);
  EXPECT_FALSE(music->isPlaying());
  object.setActive(true);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(Audio, RegisteringTwiceStillAdvancesOncePerFrame) {
  // SetUp has registered audio already. A second per-frame update would bring six frames to 0.2 s
  // instead of 0.1 s.
  registerAudio(w);
  source->play();
  frames(6);
  EXPECT_NEAR(source->time(), 0.1f, 1e-5);
}

TEST_F(Audio, DestroyedSourcesLeaveTheMix) {
  source->setLoop(true);
  source->play();
  frames(1);
  // The source leaves the system within this call, before another frame runs. The pointer must not
  // be used from here on.
  w.destroy(source->gameObject());
  EXPECT_TRUE(system().voices().empty());
  EXPECT_TRUE(system().sources().empty());
  frames(2);
}

}  // namespace
}  // namespace ov
