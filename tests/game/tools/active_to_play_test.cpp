/*
 * Runs an ActiveToPlay component in small levels built from JSON and checks what its calls change:
 * the hint object, the collider, the animator's "state" integer and the clip on the tool's audio
 * source. A test builds a level and steps it once through make(), calls the component directly,
 * then reads the results back by object name. The time scale and the IsSound setting belong to the
 * shared world and have to be set before the call they are meant to affect.
 */
#include "game/tools/active_to_play.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// A waiting tool: hint hidden, collider and animator off, both sounds set.
constexpr const char* kWaiting = R"({"objects": [
  {"name": "Hint", "active": false},
  {"name": "Tool", "components": [
    {"type": "BoxCollider2D", "size": [1, 1], "enabled": false},
    {"type": "Animator", "enabled": false},
    {"type": "AudioSource"},
    {"type": "ActiveToPlay", "Help": "Hint", "ActiveAnimator": true, "StateAction": 3,
     "audio_active": "sounds/wake.wav", "audiofall": "sounds/pop.wav"}]}]})";

class ActiveToPlayTest : public LevelWorld {
 protected:
  void make(const std::string& json = kWaiting) {
    build(json);
    step();
  }
  // The level must hold a Tool with the component asked for, because these accessors dereference
  // the lookup result directly; a level without a collider cannot use colliderOn().
  ActiveToPlay& item() { return *named("Tool").getComponent<ActiveToPlay>(); }
  Animator& animator() { return *named("Tool").getComponent<Animator>(); }
  bool colliderOn() { return named("Tool").getComponent<Collider>()->enabled(); }
};

TEST_F(ActiveToPlayTest, ActiveWakesHintColliderAnimationAndSound) {
  make();
  item().Active();
  EXPECT_TRUE(named("Hint").activeSelf());
  EXPECT_TRUE(colliderOn());
  EXPECT_TRUE(animator().enabled());
  EXPECT_EQ(animator().getInteger("state"), 3);
  EXPECT_EQ(playing("Tool"), "wake");
}

TEST_F(ActiveToPlayTest, ActiveAtTimeScaleZeroChangesNothing) {
  make();
  w().time().timeScale = 0;
  item().Active();
  // Called after Active() so that a sound started by either call would show in the playing() check
  // below.
  item().Fall();
  item().PlayAudioFallItem();
  EXPECT_FALSE(named("Hint").activeSelf());
  EXPECT_FALSE(colliderOn());
  EXPECT_FALSE(animator().enabled());
  EXPECT_EQ(animator().getInteger("state"), 0);
  EXPECT_EQ(playing("Tool"), "");
  w().time().timeScale = 1;  // the lost call is not made up for
  step();
  EXPECT_FALSE(colliderOn());
}

TEST_F(ActiveToPlayTest, MutedItWakesInSilence) {
  make();
  // The value 1 mutes, the reverse of what the key suggests; left unset, the wake clip is heard.
  w().settings().setInt("IsSound", 1);
  item().Active();
  item().Fall();
  EXPECT_TRUE(colliderOn());
  EXPECT_EQ(playing("Tool"), "");
}

TEST_F(ActiveToPlayTest, WithoutColliderItStillShowsItsHintAndAnimation) {
  make(R"({"objects": [
    {"name": "Hint", "active": false},
    {"name": "Tool", "components": [
      {"type": "Animator", "enabled": false},
      {"type": "ActiveToPlay", "Help": "Hint", "ActiveAnimator": true, "StateAction": 2,
       "audio_active": "sounds/wake.wav"}]}]})");
  item().Active();  // no audio source either
  EXPECT_TRUE(named("Hint").activeSelf());
  EXPECT_EQ(animator().getInteger("state"), 2);
}

TEST_F(ActiveToPlayTest, ActiveDoesNotActivateItsObject) {
  make();
  named("Tool").setActive(false);
  item().Active();
  EXPECT_FALSE(named("Tool").activeSelf());
  EXPECT_TRUE(named("Hint").activeSelf());
}

TEST_F(ActiveToPlayTest, ACallerSettingStateAfterActiveWinsAndBeforeLoses) {
  struct Case {
    const char* name;
    bool activeAnimator;
    bool callerFirst;
    int expected;
  };
  // The last writer wins. In the first row the caller's 1 is overwritten by StateAction 3; in the
  // second, 3 is replaced by 1. Without ActiveAnimator, Active() leaves "state" alone, so 1 stays
  // in either order.
  const Case cases[] = {
      {"caller before, ActiveAnimator", true, true, 3},
      {"caller after, ActiveAnimator", true, false, 1},
      {"caller before, no ActiveAnimator", false, true, 1},
      {"caller after, no ActiveAnimator", false, false, 1},
  };
  for (const Case& c : cases) {
    build(R"({"objects": [{"name": "Tool", "components": [
      {"type": "Animator"}, {"type": "ActiveToPlay", "StateAction": 3, "ActiveAnimator": )" +
          std::string(c.activeAnimator ? "true" : "false") + "}]}]}");
    step();
    auto& a = *named("Tool").getComponent<Animator>();
    auto& item = *named("Tool").getComponent<ActiveToPlay>();
    if (c.callerFirst) a.setInteger("state", 1);
    item.Active();
    if (!c.callerFirst) a.setInteger("state", 1);
    EXPECT_EQ(a.getInteger("state"), c.expected) << c.name;
    // The next pass builds another Tool, so this one must be gone before named() looks the name up
    // again.
    w().destroy(named("Tool"));
    step();
  }
}

TEST_F(ActiveToPlayTest, TheFallSoundPlaysBeforeTheFirstFrameWhenAsked) {
  make(R"({"objects": [{"name": "Tool", "components": [
    {"type": "AudioSource"},
    {"type": "ActiveToPlay", "PlayAudioFallAwake": true, "audiofall": "sounds/pop.wav"}]}]})");
  EXPECT_EQ(playing("Tool"), "pop");
  item().Active();  // no wake-up clip: the fall sound goes on
  EXPECT_EQ(playing("Tool"), "pop");
}

TEST_F(ActiveToPlayTest, EachActiveRestartsTheWakeUpSoundOnceWithoutLooping) {
  make();
  auto& source = *named("Tool").getComponent<AudioSource>();
  // Looping is switched on first so that the last check proves Active() cleared it.
  source.setLoop(true);
  item().Active();
  step(4);
  const float before = source.time();
  item().Active();
  step();
  // A restart leaves about one step of playback, against four in before; without it the time would
  // have reached five.
  EXPECT_LT(source.time(), before);
  EXPECT_FALSE(source.loop());
}

}  // namespace
}  // namespace ov::test
