/*
 * Tests three parts of a level step against short inline scenes: Control1 switching tool groups
 * and showing the success screen, ShowPopup running its timed sequence, and ChooseHoa keeping one
 * choice out of three. Each part has a fixture that builds its scene and moves time on in fixed
 * frames, so expected moments are whole multiples of 0.0625 s. Outcomes are read from which
 * objects exist or are active, from transforms and animator states, and from the name of the clip
 * that is playing. Pausing is tested through the time scale, which has to stop the popup's
 * sequence and the choice taps.
 */
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/steps/choose_hoa.h"
#include "game/steps/control1.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// ---- Control1 ----

constexpr const char* kLevel = R"({"objects": [
  {"name": "BGScreen", "components": [
    {"type": "AudioSource"}, {"type": "SoundEffect", "audio_Finish": "sounds/success.wav"}]},
  {"name": "Success", "active": false},
  {"name": "Banner", "components": [{"type": "Animator", "enabled": false}]},
  {"name": "Level", "components": [{"type": "Control1", "effFinish": "Success", "ani": "Banner",
    "gr1": "Gr1", "gr2": "Gr2", "gr3": "Gr3", "gr4": null, "gr5": null}]},
  {"name": "Gr1", "components": [{"type": "TweenManager", "posNew": [-8, 0]}],
   "children": [{"name": "Tool1"}]},
  {"name": "Gr2", "active": false, "components": [{"type": "TweenManager", "posNew": [8, 0]}]},
  {"name": "Gr3", "active": false, "components": [{"type": "TweenManager", "posNew": [0, -12]}]}]})";

// Starts each test with "Gr1" active and the other two groups inactive, after one frame has run.
// The groups "gr4" and "gr5" are null, which gives the switches an empty side to meet.
class Control1Test : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    build(kLevel);
    step();
  }
  Control1& level() { return *named("Level").getComponent<Control1>(); }
};

TEST_F(Control1Test, NextGr3LeavesGr3ActiveGr2SlidingAndGr1Gone) {
  // A switch activates the new group at once, while the old one slides to its posNew and is then
  // destroyed. Both are therefore present for a while.
  level().NextGr2();
  EXPECT_TRUE(named("Gr2").activeSelf());
  stepSeconds(1);
  EXPECT_FALSE(exists("Gr1"));
  EXPECT_FALSE(exists("Tool1"));  // the group goes with its children

  level().NextGr3();
  EXPECT_TRUE(named("Gr3").activeSelf());
  // Half a second, or 8 frames, catches "Gr2" in the middle of its slide; 8 more complete it and
  // the group is gone.
  step(8);
  EXPECT_TRUE(exists("Gr2"));
  EXPECT_TRUE(named("Gr2").activeSelf());
  EXPECT_GT(named("Gr2").position().x, 0.5f);  // on its way to the parking place
  step(8);
  EXPECT_FALSE(exists("Gr2"));
  EXPECT_TRUE(named("Gr3").activeSelf());
  EXPECT_EQ(named("Gr3").position(), (Vec3{0, 0, 0}));  // Control1 never moves the last one
}

// "Gr1" must survive because only NextGr2 sends it away, and that is not called here.
TEST_F(Control1Test, SwitchesToOrFromEmptyGroupsSkipThatSide) {
  level().NextGr4();  // gr3 slides away; there is no gr4
  level().NextGr5();  // neither side exists
  stepSeconds(1);
  EXPECT_FALSE(exists("Gr3"));
  EXPECT_TRUE(exists("Gr1"));
}

TEST_F(Control1Test, SuccessScreenPlaysShowsAndAnimatesEachTimeItIsCalled) {
  level().SuccessScreen();
  EXPECT_EQ(playing("BGScreen"), "success");
  EXPECT_TRUE(named("Success").activeSelf());
  EXPECT_TRUE(named("Banner").getComponent<Animator>()->enabled());
  step(10);
  auto& source = *named("BGScreen").getComponent<AudioSource>();
  // Ten frames of playback have gone by at this point. After the second call and one more frame, a
  // restarted clip reads a smaller time, while one left running would read a larger one.
  const float into = source.time();
  level().SuccessScreen();  // no latch: the clip starts again
  step();
  EXPECT_LT(source.time(), into);
}

// The sound object and the animator are both optional: without them the call must still activate
// "Success".
TEST_F(Control1Test, SuccessScreenWithoutBGScreenOrAnimatorIsSilent) {
  w().destroy(named("BGScreen"));
  level().ani = {};
  level().SuccessScreen();
  EXPECT_TRUE(named("Success").activeSelf());
}

// ---- ShowPopup ----

// A popup grown from nothing, with a long first clip (music, 18.5 s) so that the closing is
// seen to cut it, a panel, and a tool to wake.
std::string popup(bool twoClips) {
  // `twoClips` switches "audio_popup2" between a clip and null. With null, `time2` plays no part
  // in the timeline. "Tool" starts inactive with its collider disabled, so waking it has two
  // visible effects.
  return std::string(R"({"objects": [
    {"name": "Tool", "active": false, "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "enabled": false}, {"type": "ActiveToPlay"}]},
    {"name": "Panel", "active": false},
    {"name": "Popup", "scale": [0, 0], "components": [
      {"type": "AudioSource"},
      {"type": "ShowPopup", "audio_popup": "sounds/music.wav", "audio_popup2": )") +
         (twoClips ? "\"sounds/water.wav\"" : "null") +
         R"(, "time": 0.5, "time2": 0.75, "NextItem": "Tool", "Panel": "Panel"}]}]})";
}

// Times are measured from the moment the popup was built, since the world's clock runs on through
// the cases of one test. The small margin in until() keeps a rounding error from adding a frame.
class ShowPopupTest : public LevelWorld {
 protected:
  // Runs frames until `t` seconds after the popup's first frame began.
  void until(double t) {
    while (w().time().time - start_ < t - 1e-6) step();
  }
  void make(const std::string& json) {
    build(json);
    // Taken before any frame has run, so the popup's first frame ends at 0.0625 on this scale.
    start_ = w().time().time;
  }
  double start_ = 0;
};

TEST_F(ShowPopupTest, TheTimelineWithOneAndTwoClipsMutedOrNot) {
  struct Case {
    bool twoClips;
    bool muted;
  };
  // Muting changes only which clip is expected; all the times stay the same. The closing falls at
  // 1.1875 s with one clip and at 1.9375 s with two.
  for (const Case c :
       {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.twoClips ? "two clips" : "one clip") + (c.muted ? ", muted" : ""));
    w().settings().setInt("IsSound", c.muted ? 1 : 0);
    make(popup(c.twoClips));
    const std::string first = c.muted ? "" : "music", second = c.muted ? "" : "water";
    // the closing: 0.6 s of growth, then `time`, then `time2` with a second clip
    // the growth starts in the first frame (0.0625 s) and ends in the frame at 0.6875 s
    const double close = 0.6875 + 0.5 + (c.twoClips ? 0.75 : 0);

    until(0.25);
    EXPECT_FALSE(named("Panel").activeSelf());
    until(0.3125);
    EXPECT_TRUE(named("Panel").activeSelf());
    until(0.625);
    EXPECT_EQ(playing("Popup"), "");
    until(0.6875);
    // The growth ends at 0.9, not at full size, and the first clip starts in that same frame.
    EXPECT_EQ(named("Popup").localScale(), (Vec3{0.9f, 0.9f, 1}));
    EXPECT_EQ(playing("Popup"), first);
    if (c.twoClips) {
      until(1.125);
      EXPECT_EQ(playing("Popup"), first);
      // 0.6875 + 0.5: the moment that closes a popup with one clip starts the second clip here.
      until(1.1875);
      EXPECT_EQ(playing("Popup"), second);
    }
    // The last frame before the closing: panel and sound must both still be there.
    until(close - 0.0625);
    EXPECT_TRUE(named("Panel").activeSelf());
    EXPECT_EQ(playing("Popup"), c.twoClips ? second : first);
    until(close);
    EXPECT_FALSE(named("Panel").activeSelf());
    EXPECT_EQ(playing("Popup"), "");  // the long clip is cut off
    // The popup outlives its closing by 1 s, and only when it goes is the tool woken. With one
    // clip that is at 2.1875 s.
    until(close + 0.875);
    EXPECT_TRUE(exists("Popup"));
    EXPECT_FALSE(named("Tool").activeSelf());
    until(close + 1);
    EXPECT_FALSE(exists("Popup"));
    EXPECT_EQ(named("Tool").localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(named("Tool").activeSelf());
    EXPECT_TRUE(named("Tool").getComponent<Collider>()->enabled());

    // The popup has destroyed itself, but these two are left over; the next case builds objects of
    // the same names and must not find the old ones.
    w().destroy(named("Tool"));
    w().destroy(named("Panel"));
    step();
  }
}

TEST_F(ShowPopupTest, APopupWithoutNextItemOrPanelJustGoes) {
  make(R"({"objects": [{"name": "Popup", "components": [
    {"type": "ShowPopup", "time": 0.25}]}]})");
  // End of growth, then `time`, then the second between closing and removal: 1.9375 s in all.
  // Missing clips do not shorten the sequence.
  until(0.6875 + 0.25 + 1);
  EXPECT_FALSE(exists("Popup"));
}

TEST_F(ShowPopupTest, ThePopupStandsStillWhilePaused) {
  make(popup(false));
  until(0.5);
  w().time().timeScale = 0;
  step(100);
  EXPECT_TRUE(exists("Popup"));
  EXPECT_EQ(playing("Popup"), "");
  w().time().timeScale = 1;
  // The pause began at 0.5 s, in mid-growth. Three frames lead to 0.6875 s, where the music
  // starts, so the 100 paused frames counted for nothing.
  step(3);
  EXPECT_EQ(playing("Popup"), "music");
}

// ---- ChooseHoa ----

constexpr const char* kChoice = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Spot", "position": [2, 3]},
  {"name": "PickA", "active": false}, {"name": "PickB", "active": false},
  {"name": "PickC", "active": false},
  {"name": "A", "position": [-2, -3], "components": [
    {"type": "CircleCollider2D", "radius": 0.75}, {"type": "Animator"},
    {"type": "ChooseHoa", "mygr": "PickA", "othergr": ["PickB", "PickC"], "OtherAni": ["B", "C"],
     "eff": "prefabs/touch_sparkle.json", "TransformEff": "Spot"}]},
  {"name": "B", "position": [0, -3], "components": [
    {"type": "CircleCollider2D", "radius": 0.75}, {"type": "Animator"},
    {"type": "ChooseHoa", "mygr": "PickB", "othergr": ["PickA", "PickC"], "OtherAni": ["A", "C"]}]},
  {"name": "C", "position": [2, -3], "components": [
    {"type": "CircleCollider2D", "radius": 0.75}, {"type": "Animator"},
    {"type": "ChooseHoa", "mygr": "PickC", "othergr": ["PickA", "PickB"], "OtherAni": ["A", "B"]}]}]})";

// Three choices that each list the other two, so a tap on one can undo either of the others. Only
// "A" has an effect, placed at "Spot" and not on the button.
class ChooseHoaTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    addClickSound();
    build(kChoice);
    step();
  }
  void tapOn(const std::string& n) {
    press(named(n).position());
    release();
  }
  int state(const std::string& n) { return named(n).getComponent<Animator>()->getInteger("state"); }
  bool shown(const std::string& n) { return named(n).activeSelf(); }
  // Counts over all objects because find() gives back a single one, and a repeated tap leaves two
  // sparkles.
  int sparkles() {
    int n = 0;
    for (GameObject* o : w().objects()) n += o->name() == "TouchSparkle";
    return n;
  }
};

TEST_F(ChooseHoaTest, TheLastTapWins) {
  tapOn("A");
  EXPECT_TRUE(shown("PickA"));
  EXPECT_EQ(state("A"), 1);
  EXPECT_TRUE(clicked());
  EXPECT_EQ(sparkles(), 1);
  EXPECT_EQ(w().find("TouchSparkle")->position(), (Vec3{2, 3, 0}));

  tapOn("C");
  EXPECT_FALSE(shown("PickA"));
  EXPECT_FALSE(shown("PickB"));
  EXPECT_TRUE(shown("PickC"));
  EXPECT_EQ(state("A"), 0);
  EXPECT_EQ(state("C"), 1);
  EXPECT_EQ(sparkles(), 1);  // C has no effect
}

TEST_F(ChooseHoaTest, TappingTheChosenOneAgainOnlyRepeatsEffectAndClick) {
  tapOn("A");
  // Silences the first click, so that the check below can only be met by the second tap.
  stopClick();
  tapOn("A");
  EXPECT_TRUE(clicked());
  EXPECT_EQ(sparkles(), 2);
  EXPECT_TRUE(shown("PickA"));
  EXPECT_EQ(state("A"), 1);
  EXPECT_EQ(state("B"), 0);
}

TEST_F(ChooseHoaTest, ATapAtTimeScaleZeroDoesNothing) {
  w().time().timeScale = 0;
  tapOn("B");
  EXPECT_FALSE(shown("PickB"));
  EXPECT_EQ(state("B"), 0);
  EXPECT_FALSE(clicked());
  EXPECT_EQ(sparkles(), 0);
  // "B" has no effect to spawn, so its tap proves nothing about sparkles; "A" has one and must not
  // show it while paused.
  tapOn("A");
  EXPECT_EQ(sparkles(), 0);
}

// The engine tells disabled behaviours of clicks; a choice has no enabled test of its own.
TEST_F(ChooseHoaTest, ADisabledChoiceStillTakesItsTap) {
  named("B").getComponent<ChooseHoa>()->setEnabled(false);
  tapOn("B");
  EXPECT_TRUE(shown("PickB"));
  EXPECT_EQ(state("B"), 1);
  EXPECT_TRUE(clicked());
}

TEST_F(ChooseHoaTest, ShortListsAndAnEffectWithoutPlaceAreSkipped) {
  auto& a = *named("A").getComponent<ChooseHoa>();
  // Keeps just "PickB" in the list. "PickC" is switched on below to show that a group missing from
  // the list is left as it was.
  a.othergr.resize(1);
  a.OtherAni.clear();
  // The effect itself is still set; the empty place alone is enough to skip it.
  a.TransformEff = {};
  named("PickC").setActive(true);
  tapOn("A");
  EXPECT_TRUE(shown("PickA"));
  EXPECT_TRUE(shown("PickC"));  // only entry 0 was there to hide
  EXPECT_EQ(sparkles(), 0);
}

}  // namespace
}  // namespace ov::test
