/*
 * Clicks a button and counts frames until its effect sends the callback: it shrinks for timeEff,
 * grows back for timeEff, then sends the message and clears IsPress. With 0.25 s and frames of
 * 1/16 s that makes 4 + 4 = 8 frames, counted from the release. Several tests repeat the same
 * steps for both effect types, reached through PressEffect, and clear the scene between rounds.
 */
#include "game/motion/tween_press.h"

#include "engine/anim/animator.h"
#include "game/motion/tween_press2.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// A button whose action pings Receiver; timeEff 0.25 s is 4 frames.
std::string button(const std::string& type, const std::string& extra = "") {
  // The extra text is pasted after the last pair, so it must bring its own leading comma. A test
  // may repeat a key this way, as with EnableCallback, and then relies on the later value winning.
  return R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Target", "components": [{"type": "Receiver"}]},
    {"name": "Button", "scale": [1.5, 1.5], "rotation": 20, "components": [
      {"type": "CircleCollider2D", "radius": 0.8}, {"type": "Animator"},
      {"type": ")" +
         type + R"(", "EnableCallback": true, "OJCallback": "Target",
       "MessageCallback": "Ping", "timeEff": 0.25)" +
         extra + "}]}]}";
}

class TweenPressTest : public LevelWorld {
 protected:
  void make(const std::string& type, const std::string& extra = "") {
    build(button(type, extra));
    step();
  }
  // A click on the button; returns the game time of its release frame.
  double click() {
    // Two frames pass, one down and one up. The effect starts with the second, so callers count
    // from the returned time.
    press({0, 0});
    release();
    return w().time().time;
  }
  std::vector<double>& pings() { return named("Target").getComponent<Receiver>()->pings; }
  PressEffect& effect() { return *named("Button").getComponent<PressEffect>(); }
};

TEST_F(TweenPressTest, TheActionIsSentOnceTwiceTimeEffAfterTheClick) {
  for (const char* type : {"TweenPress", "TweenPress2"}) {
    SCOPED_TRACE(type);
    make(type);
    const double at = click();
    EXPECT_TRUE(effect().IsPress);
    step(2);
    // These are frames 3 and 4 after the first click; the three below reach frame 7, and the last
    // is frame 8, or 0.5 s. Had this click restarted the effect, the ping would come later.
    click();  // ignored while the effect runs
    step(3);
    EXPECT_TRUE(pings().empty());
    step();  // 8 frames after the click
    ASSERT_EQ(pings().size(), 1u);
    EXPECT_DOUBLE_EQ(pings()[0], at + 0.5);
    EXPECT_FALSE(effect().IsPress);
    EXPECT_EQ(named("Button").localScale(), (Vec3{1, 1, 1}));  // whatever it was before
    stepSeconds(1);
    EXPECT_EQ(pings().size(), 1u);
    // The next round builds objects with the same names, so this round's must go first or a lookup
    // by name could meet the old ones.
    w().destroy(named("Button"));
    w().destroy(named("Target"));
    step();
  }
}

TEST_F(TweenPressTest, ItShrinksToEightTenthsThenGrowsBack) {
  make("TweenPress");
  click();
  step(4);  // the shrink ends 4 frames (0.25 s) after the click's
  EXPECT_EQ(named("Button").localScale(), (Vec3{0.8f, 0.8f, 1}));
  // Six frames in, the growth is at half time, so the scale lies strictly between 0.8 and 1.
  step(2);
  const Vec3 s = named("Button").localScale();
  EXPECT_GT(s.x, 0.8f);
  EXPECT_LT(s.x, 1);
}

TEST_F(TweenPressTest, WithoutEnableCallbackNothingIsSent) {
  make("TweenPress", R"(, "EnableCallback": false)");
  click();
  stepSeconds(1);
  EXPECT_TRUE(pings().empty());
  EXPECT_FALSE(effect().IsPress);
}

TEST_F(TweenPressTest, APausedClickIsTakenButItsActionWaitsForTheGame) {
  make("TweenPress");
  w().time().timeScale = 0;
  click();
  EXPECT_TRUE(effect().IsPress);
  step(100);
  EXPECT_TRUE(pings().empty());
  w().time().timeScale = 1;
  // The 100 paused frames counted for nothing: the full 8 are still due, 7 here and one below.
  step(7);
  EXPECT_TRUE(pings().empty());
  step();
  EXPECT_EQ(pings().size(), 1u);
}

TEST_F(TweenPressTest, APrivacyPopupBlocksTweenPressButNotTweenPress2) {
  for (const char* type : {"TweenPress", "TweenPress2"}) {
    SCOPED_TRACE(type);
    make(type);
    build(R"({"objects": [{"name": "Privacy"}]})");
    step();
    click();
    stepSeconds(1);
    // The blocked type has sent nothing yet and the other one ping; the second click raises each
    // count by one.
    EXPECT_EQ(pings().size(), std::string(type) == "TweenPress" ? 0u : 1u);
    named("Privacy").setActive(false);  // an inactive popup does not count
    click();
    stepSeconds(1);
    EXPECT_EQ(pings().size(), std::string(type) == "TweenPress" ? 1u : 2u);
    for (auto n : {"Button", "Target", "Privacy"}) w().destroy(named(n));
    step();
  }
}

TEST_F(TweenPressTest, TweenPress2CanStopItsAnimationFirst) {
  make("TweenPress2", R"(, "DisableAnimator": true)");
  click();
  EXPECT_FALSE(named("Button").getComponent<Animator>()->enabled());
  // The button was built turned by 20, so 0 shows that the click reset the rotation.
  EXPECT_EQ(named("Button").localRotation(), 0);
  stepSeconds(1);
  EXPECT_EQ(named("Button").localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenPressTest, AMissingReceiverOrMethodIsNoError) {
  make("TweenPress", R"(, "MessageCallback": "NoSuchMethod")");
  click();
  stepSeconds(1);
  // The second above let the first effect finish, so the next click is taken and meets an empty
  // target.
  effect().OJCallback = {};
  click();
  stepSeconds(1);
  EXPECT_TRUE(pings().empty());
  for (auto& line : w().device().logLines())
    EXPECT_EQ(line.find("NoSuchMethod"), std::string::npos);
}

TEST_F(TweenPressTest, PressByNameRunsWhileTheComponentIsDisabled) {
  for (const char* type : {"TweenPress", "TweenPress2"}) {
    SCOPED_TRACE(type);
    make(type);
    effect().setEnabled(false);
    click();  // a disabled button hears the click and ignores it ...
    stepSeconds(1);
    EXPECT_TRUE(pings().empty());
    EXPECT_FALSE(effect().IsPress);
    w().sendMessage(named("Button"), "Press");  // ... but scene data may still press it
    stepSeconds(1);
    EXPECT_EQ(pings().size(), 1u);
    w().destroy(named("Button"));
    w().destroy(named("Target"));
    step();
  }
}

}  // namespace
}  // namespace ov::test
