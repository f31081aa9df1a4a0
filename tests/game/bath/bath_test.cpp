// The bath step: bubbles placed by the soap (CreatBot), shrunk by the shower's wash area
// (ClearBubble, SoapDestroy), the shower's water (Voisen) and the soap choice (CreatHand).
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/bath/clear_bubble.h"
#include "game/bath/creat_bot.h"
#include "game/bath/creat_hand.h"
#include "game/bath/soap_destroy.h"
#include "game/bath/voisen.h"
#include "game/motion/tween_manager.h"
#include "game/tools/active_to_play.h"
#include "game/tools/drap_item.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

constexpr float kPointsY = 3;   // the bubble points stand in a row at this height
constexpr float kAway = -3;     // a height where the soap touches nothing
constexpr float kStep = 0.02f;  // one frame, one physics step

float pointX(int i) {
  return -2.5f + 0.2f * float(i);
}

// 26 bubble points 0.2 apart, a soap that touches one at a time, its shower (asleep) with a
// wash area, two step groups and the step-done sound. `first` and `last` are objects put
// before and after all of these in scene order (so their frames run first or last).
std::string bath(int points = 26, const std::string& first = "", const std::string& last = "") {
  std::string botPos;
  for (int i = 0; i < points; ++i)
    botPos += R"({"name": "BotPos", "position": [)" + std::to_string(pointX(i)) + ", " +
              std::to_string(kPointsY) +
              R"(], "components": [{"type": "CircleCollider2D", "radius": 0.01,
               "isTrigger": true}]},)";
  return R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},)" +
         first + R"(
    {"name": "BGScreen", "components": [{"type": "AudioSource"},
      {"type": "SoundEffect", "audio_DoneAction": ["sounds/done_1.wav"]}]},
    {"name": "Face"},
    {"name": "Gr1", "components": [{"type": "TweenManager", "posNew": [0, -9]}], "children": [)" +
         botPos + R"(
      {"name": "SoapHint", "active": false},
      {"name": "Soap", "active": false, "position": [0, -3], "components": [
        {"type": "CircleCollider2D", "radius": 0.05, "isTrigger": true, "enabled": false},
        {"type": "ActiveToPlay", "Help": "Gr1/SoapHint"},
        {"type": "DrapItem", "Help1": "Gr1/SoapHint", "positionDefaultToUse": [0, -3]},
        {"type": "CreatBot", "indexBot": 0, "Voisen": "Gr1/Shower",
         "boteff": ["prefabs/bubble_pink.json", "prefabs/bubble_blue.json",
                    "prefabs/bubble_yellow.json"]}]},
      {"name": "Shower", "position": [0, -4], "components": [
        {"type": "SpriteRenderer"},
        {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true, "enabled": false},
        {"type": "AudioSource"},
        {"type": "ActiveToPlay"},
        {"type": "DrapItem", "positionDefaultToUse": [0, -4]},
        {"type": "Voisen", "audio_xanuoc": "sounds/water.wav", "effWater": "Gr1/Shower/Water",
         "Box": "Gr1/Shower/Wash"}],
       "children": [
        {"name": "Water", "active": false},
        {"name": "Wash", "position": [0, -1.5], "components": [
          {"type": "BoxCollider2D", "size": [0.4, 0.4], "isTrigger": true},
          {"type": "ClearBubble", "CurrentGr": "Gr1", "NextGr": "Gr2",
           "eff": "prefabs/step_done.json", "TransformEff": "Face", "Parent": "Gr1/Shower",
           "Gr_watereff": "Gr1/Shine"}]}]},
      {"name": "Shine", "active": false}]},
    {"name": "Gr2", "active": false})" +
         last + "]}";
}

// A bubble of scale 1 standing on the character, as the soap leaves one, for bath()'s `first`
// or `last`.
std::string placedBubble(bool first) {
  const std::string b = R"({"name": "bubble0", "tag": "bubbleTag", "position": [0, 3],
    "components": [{"type": "CircleCollider2D", "radius": 0.28, "isTrigger": true},
                   {"type": "SoapDestroy"}]})";
  return first ? b + "," : "," + b;
}

// On the next group: when it is activated, notes whether the finished group "Gr1" has already
// been sent on its way (its TweenManager's move started).
class SwitchOrderProbe : public Behaviour {
 public:
  bool seen = false;
  bool finishedGroupMoving = false;
  static void describe(Describe<SwitchOrderProbe>&) {}
  void onEnable() override {
    seen = true;
    GameObject* gr1 = world().find("Gr1");
    auto* slide = gr1 ? gr1->getComponent<TweenManager>() : nullptr;
    finishedGroupMoving = slide && slide->destroy;
  }
};

class BathTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    w().registry().add<SwitchOrderProbe>("SwitchOrderProbe");
  }
  void make(int points = 26) {
    build(bath(points));
    step();
  }
  CreatBot& soap() { return *named("Soap").getComponent<CreatBot>(); }
  ClearBubble& wash() { return *named("Wash").getComponent<ClearBubble>(); }
  size_t bubbles() { return w().findAllWithTag("bubbleTag").size(); }
  void wakeSoap() {
    named("Soap").setActive(true);
    named("Soap").getComponent<ActiveToPlay>()->Active();
  }
  // The soap touches bubble point i and leaves it again.
  void rub(int i) {
    named("Soap").setPosition({pointX(i), kPointsY, 0});
    frames(1, kStep);
    named("Soap").setPosition({0, kAway, 0});
    frames(1, kStep);
  }
  GameObject* bubbleAt(int i) {
    for (GameObject* b : w().findAllWithTag("bubbleTag"))
      if (b->position().sqrDistance2D({pointX(i), kPointsY, 0}) < 1e-8f) return b;
    return nullptr;
  }
  // One frame at time scale 0.
  void timescaleZeroFrame() {
    w().time().timeScale = 0;
    frames(1, kStep);
    w().time().timeScale = 1;
  }
  void clear() {
    for (GameObject* o : w().objects())
      if (!o->parent()) w().destroy(*o);
    step();
  }
  // The shower is put so that its wash area stands at `at`.
  void showerWashing(Vec3 at) { named("Shower").setPosition({at.x, at.y + 1.5f, 0}); }
};

TEST_F(BathTest, BubblesOfEveryKindCountTowardsTwentySixAndTheTwentySixthEndsTheStep) {
  make();
  wakeSoap();
  for (int i = 0; i < 25; ++i) {
    soap().SetIndex(i % 3);
    rub(i);
  }
  EXPECT_EQ(bubbles(), 25u);
  EXPECT_EQ(bubbleAt(4)->name(), "bubble1");
  EXPECT_EQ(bubbleAt(5)->name(), "bubble2");
  EXPECT_EQ(bubbleAt(5)->tag(), "bubbleTag");
  step(3);
  EXPECT_FALSE(soap().CreatEff);
  EXPECT_TRUE(named("Soap").activeSelf());
  EXPECT_FALSE(named("Shower").getComponent<Collider>()->enabled());

  soap().SetIndex(0);
  rub(25);
  EXPECT_EQ(bubbles(), 26u);
  EXPECT_TRUE(soap().CreatEff);
  EXPECT_TRUE(soap().FinishHelp);
  EXPECT_FALSE(named("Soap").activeSelf());
  EXPECT_TRUE(named("Shower").getComponent<Collider>()->enabled());  // the shower woke
  EXPECT_EQ(playing("BGScreen"), "done_1");
  // the soap's hints are forgotten so that none shows again
  EXPECT_FALSE(named("Soap").getComponent<DrapItem>()->Help1);
  EXPECT_FALSE(named("Soap").getComponent<ActiveToPlay>()->Help);
}

TEST_F(BathTest, AnotherKindWashesABubbleOffAndOnlyTheNextTouchLeavesItsOwn) {
  make();
  wakeSoap();
  rub(0);
  GameObject* pink = bubbleAt(0);
  ASSERT_NE(pink, nullptr);
  rub(0);  // the same kind again: the same bubble stays
  EXPECT_EQ(bubbleAt(0), pink);
  EXPECT_EQ(bubbles(), 1u);

  soap().SetIndex(1);
  rub(0);
  EXPECT_EQ(bubbles(), 0u);
  EXPECT_EQ(bubbleAt(0), nullptr);
  rub(0);
  ASSERT_NE(bubbleAt(0), nullptr);
  EXPECT_EQ(bubbleAt(0)->name(), "bubble1");
}

TEST_F(BathTest, TheStepEndsOnlyInAFrameThatCountsExactlyTwentySix) {
  make(27);
  wakeSoap();
  for (int i = 0; i < 25; ++i) rub(i);
  // two new bubbles in one frame: 25 -> 27 never counts 26
  named("Soap").getComponent<CircleCollider2D>()->radius = 0.15f;
  named("Soap").setPosition({(pointX(25) + pointX(26)) / 2, kPointsY, 0});
  frames(1, kStep);
  EXPECT_EQ(bubbles(), 27u);
  EXPECT_FALSE(soap().CreatEff);
  // a soap of another kind takes one off: 26 again, and that frame ends the step
  named("Soap").setPosition({0, kAway, 0});
  frames(1, kStep);
  soap().SetIndex(2);
  named("Soap").getComponent<CircleCollider2D>()->radius = 0.05f;
  rub(26);
  EXPECT_TRUE(soap().CreatEff);
}

TEST_F(BathTest, AReleaseAfterTheStepHidesTheSoapAgain) {
  make();
  wakeSoap();
  for (int i = 0; i < 26; ++i) rub(i);
  ASSERT_TRUE(soap().FinishHelp);
  wakeSoap();  // a soap choice button shows it again
  stepSeconds(1.2f);
  press({0, -3, 0});
  EXPECT_TRUE(named("Soap").activeSelf());
  release();
  EXPECT_FALSE(named("Soap").activeSelf());
  EXPECT_EQ(bubbles(), 26u);
}

TEST_F(BathTest, ABadSoapKindMakesNoBubbleAndSaysSo) {
  make();
  wakeSoap();
  soap().SetIndex(7);
  rub(0);
  EXPECT_EQ(bubbles(), 0u);
  EXPECT_TRUE(w().device().logged("CreatBot: no bubble template 7"));
}

// ---- washing ----

TEST_F(BathTest, ABubbleOfScaleOneGoesOnItsFortyFirstWashedFrameNotItsFortieth) {
  make();
  wakeSoap();
  rub(0);
  GameObject* bubble = bubbleAt(0);
  ASSERT_NE(bubble, nullptr);
  auto& wash = *bubble->getComponent<SoapDestroy>();
  for (int frame = 1; frame <= 40; ++frame) {
    wash.IsDestroy = true;
    frames(1, kStep);
    EXPECT_FALSE(wash.IsDestroy) << frame;  // consumed every frame
  }
  ASSERT_EQ(bubbleAt(0), bubble);
  EXPECT_FLOAT_EQ(bubble->localScale().x, 0.6000004f);
  EXPECT_GT(bubble->localScale().x, 0.6f);
  frames(3, kStep);  // not washed: no shrinking
  EXPECT_FLOAT_EQ(bubble->localScale().x, 0.6000004f);
  wash.IsDestroy = true;
  timescaleZeroFrame();
  EXPECT_EQ(bubbleAt(0), bubble);  // paused: the request waits
  frames(1, kStep);
  EXPECT_EQ(bubbleAt(0), nullptr);
}

TEST_F(BathTest, AHalfWashedBubbleKeepsItsSizeAndALaterWashGoesOnFromThere) {
  make();
  wakeSoap();
  rub(0);
  GameObject* bubble = bubbleAt(0);
  showerWashing(bubble->position());
  frames(11, kStep);  // the first step begins the contact; ten steps wash
  EXPECT_FLOAT_EQ(bubble->localScale().x, 0.9f);
  EXPECT_TRUE(wash().Check);
  showerWashing({0, kAway, 0});
  frames(20, kStep);
  EXPECT_FLOAT_EQ(bubble->localScale().x, 0.9f);
  EXPECT_FALSE(bubble->getComponent<SoapDestroy>()->IsDestroy);  // the end cleared it
  showerWashing(bubble->position());
  frames(31, kStep);  // begin, then 30 washed frames: 0.6000004
  EXPECT_EQ(bubbleAt(0), bubble);
  frames(1, kStep);
  EXPECT_EQ(bubbleAt(0), nullptr);
}

TEST_F(BathTest, ABubbleDestroyedUnderTheWashLeavesTheOthersAndTheCountAlone) {
  make();
  wakeSoap();
  rub(0);
  rub(1);  // 0.2 apart: the wash area touches both
  GameObject* first = bubbleAt(0);
  GameObject* second = bubbleAt(1);
  showerWashing({(pointX(0) + pointX(1)) / 2, kPointsY, 0});
  frames(5, kStep);
  w().destroy(*first);  // its contact end comes in the next step, its components gone
  frames(3, kStep);
  EXPECT_EQ(bubbles(), 1u);
  EXPECT_EQ(bubbleAt(1), second);
  EXPECT_LT(second->localScale().x, 0.95f);
  EXPECT_FALSE(w().find("Shine"));  // a bubble is left: no finish
}

TEST_F(BathTest, TheLastBubbleGoneDuringAHoldEndsTheShowerStep) {
  make();
  wakeSoap();
  rub(0);
  named("Soap").setActive(false);
  GameObject* bubble = bubbleAt(0);
  showerWashing(bubble->position());
  frames(42, kStep);  // begin, then 41 washed frames
  EXPECT_EQ(bubbles(), 0u);
  frames(1, kStep);  // the wash area's frame comes before the bubble's: the finish is next
  EXPECT_FALSE(wash().Check);
  EXPECT_TRUE(named("Shine").activeSelf());
  EXPECT_EQ(playing("BGScreen"), "done_1");
  EXPECT_FALSE(named("Shower").getComponent<Collider>()->enabled());
  EXPECT_FALSE(named("Gr2").activeSelf());
  stepSeconds(1.1f);
  EXPECT_TRUE(named("Gr2").activeSelf());
  stepSeconds(1.1f);
  EXPECT_FALSE(exists("Gr1"));
}

TEST_F(BathTest, TheLastBubbleGoneJustBeforeTheFingerLiftsStillEndsTheStep) {
  make();
  wakeSoap();
  rub(0);
  named("Soap").setActive(false);
  GameObject* bubble = bubbleAt(0);
  showerWashing(bubble->position());
  frames(41, kStep);  // begin, then 40 washed frames: the next one takes it
  ASSERT_EQ(bubbles(), 1u);
  frames(1, kStep);  // gone, after the wash area's own frame had still seen it
  ASSERT_EQ(bubbles(), 0u);
  EXPECT_TRUE(wash().Check);
  named("Shower").getComponent<Voisen>()->onRelease();  // the finger lifts: Check cleared
  EXPECT_FALSE(wash().Check);
  frames(2, kStep);  // the contact's end arms the finish anyway
  EXPECT_TRUE(named("Shine").activeSelf());
  stepSeconds(1.1f);
  EXPECT_TRUE(named("Gr2").activeSelf());
}

// Whichever frame runs first in the frame where the last bubble goes, the bubble's or the wash
// area's, and whether the finger lifts then or not, the step finishes exactly once: one
// step-done sound, one effect, one group switch. (With the bubble's frame first, the area
// finishes at once and the next physics step still brings the end of the contact with the
// bubble that has gone.)
TEST_F(BathTest, TheShowerStepFinishesOnceWhateverTheOrderOfTheFrames) {
  struct Case {
    const char* what;
    bool bubbleFirst;
    bool liftAsItGoes;
  } cases[] = {
      {"bubble's frame first", true, false},
      {"bubble's frame first, the finger lifts", true, true},
      {"wash area's frame first", false, false},
      {"wash area's frame first, the finger lifts", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    build(bath(26, c.bubbleFirst ? placedBubble(true) : "",
               c.bubbleFirst ? "" : placedBubble(false)));
    step();
    named("Soap").setActive(false);
    showerWashing({0, kPointsY, 0});
    int framesToGo = 0;
    while (bubbles() > 0 && framesToGo < 100) {
      frames(1, kStep);
      ++framesToGo;
    }
    ASSERT_EQ(bubbles(), 0u);
    EXPECT_EQ(framesToGo, 42);  // the begin, then 41 washed frames
    if (c.liftAsItGoes) named("Shower").getComponent<Voisen>()->onRelease();
    frames(30, kStep);  // 0.6 s: every effect copy still stands, the switch is still to come
    int effects = 0;
    for (GameObject* o : w().objects()) effects += o->name() == "StepDone" && !o->destroyed();
    EXPECT_EQ(effects, 1);
    EXPECT_TRUE(named("Shine").activeSelf());
    EXPECT_FALSE(named("Gr2").activeSelf());
    int more = 0;
    while (!named("Gr2").activeSelf() && more < 100) {
      frames(1, kStep);
      ++more;
    }
    EXPECT_TRUE(named("Gr2").activeSelf());
    EXPECT_FALSE(wash().isInvoking("NextGroup"));  // no second switch a frame behind
  }
}

// NextGroup: the shower stopped again, the next group activated, and only then the finished
// group sent sliding away.
TEST_F(BathTest, NextGroupActivatesTheNextGroupBeforeTheFinishedOneSlidesAway) {
  build(bath(26, "", R"(, {"name": "Watcher", "components": [{"type": "SwitchOrderProbe"}]})"));
  step();
  GameObject& watcher = named("Watcher");
  watcher.setParent(&named("Gr2"));  // inactive with its group now
  auto* probe = watcher.getComponent<SwitchOrderProbe>();
  probe->seen = false;
  wash().NextGroup();
  EXPECT_TRUE(probe->seen);
  EXPECT_FALSE(probe->finishedGroupMoving);
  EXPECT_TRUE(named("Gr1").getComponent<TweenManager>()->destroy);  // sliding away now
}

TEST_F(BathTest, AShowerStepWithNoBubbleLeftNeverEnds) {
  make();
  named("Soap").setActive(false);
  for (float x = -2.5f; x < 2.5f; x += 0.25f) {
    showerWashing({x, kPointsY, 0});
    step();
  }
  stepSeconds(3);
  EXPECT_FALSE(wash().Check);
  EXPECT_FALSE(named("Shine").activeSelf());
  EXPECT_FALSE(named("Gr2").activeSelf());
}

// ---- the shower's water ----

TEST_F(BathTest, TheShowerRunsWaterWhileHeldAndAReleaseStopsItEvenWhilePaused) {
  struct Case {
    const char* what;
    bool muted;
    bool pausedRelease;
  };
  const Case cases[] = {
      {"released while the game runs", false, false},
      {"released while paused", false, true},
      {"muted: water without sound", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w().settings().setInt("IsSound", c.muted ? 1 : 0);
    make();
    named("Shower").getComponent<ActiveToPlay>()->Active();
    press({0, -4, 0});
    EXPECT_TRUE(named("Water").activeSelf());
    EXPECT_EQ(playing("Shower"), c.muted ? "" : "water");
    auto* source = named("Shower").getComponent<AudioSource>();
    EXPECT_EQ(source->loop(), !c.muted);
    wash().Check = true;
    if (c.pausedRelease) w().time().timeScale = 0;
    release();
    w().time().timeScale = 1;
    EXPECT_FALSE(named("Water").activeSelf());
    EXPECT_EQ(playing("Shower"), "");
    EXPECT_FALSE(wash().Check);  // every release clears it
    clear();
  }
}

TEST_F(BathTest, APressWhilePausedRunsNoWater) {
  make();
  named("Shower").getComponent<ActiveToPlay>()->Active();
  w().time().timeScale = 0;
  press({0, -4, 0});
  EXPECT_FALSE(named("Water").activeSelf());
  EXPECT_EQ(playing("Shower"), "");
}

// ---- the soap choice ----

constexpr const char* kChoice = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Hint"},
  {"name": "SoapHint", "active": false},
  {"name": "Soap", "active": false, "position": [0, -1], "components": [
    {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true, "enabled": false},
    {"type": "ActiveToPlay", "Help": "SoapHint"},
    {"type": "DrapItem", "positionDefaultToUse": [0, -1]},
    {"type": "CreatBot", "indexBot": 0}]},
  {"name": "A", "position": [-2, -4], "components": [
    {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": true}, {"type": "Animator"},
    {"type": "CreatHand", "Hand": "Soap", "index": 1, "OtherAni": ["B", "C"], "MyHelp": "Hint"}]},
  {"name": "B", "position": [0, -4], "components": [
    {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": true}, {"type": "Animator"},
    {"type": "CreatHand", "Hand": "Soap", "index": 2, "OtherAni": ["A", "C"], "MyHelp": "Hint"}]},
  {"name": "C", "position": [2, -4], "components": [
    {"type": "Animator"}]}]})";

class CreatHandTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    addClickSound();
    build(kChoice);
    step();
    stopClick();
  }
  int state(const std::string& n) { return named(n).getComponent<Animator>()->getInteger("state"); }
  CreatBot& soap() { return *named("Soap").getComponent<CreatBot>(); }
};

TEST_F(CreatHandTest, TheFirstClickWakesTheSoapAndLaterOnesOnlyChooseTheKind) {
  tap({-2, -4, 0});
  EXPECT_TRUE(clicked());
  EXPECT_FALSE(named("Hint").activeSelf());
  EXPECT_TRUE(named("Soap").activeSelf());
  EXPECT_TRUE(named("Soap").getComponent<Collider>()->enabled());
  EXPECT_TRUE(named("SoapHint").activeSelf());
  EXPECT_EQ(soap().indexBot, 1);
  EXPECT_EQ(state("A"), 1);
  EXPECT_EQ(state("B"), 0);

  // the soap in use, away from home: another choice changes its kind and nothing else
  named("Soap").setPosition({1, 2, 0});
  stopClick();
  tap({0, -4, 0});
  EXPECT_TRUE(clicked());
  EXPECT_EQ(soap().indexBot, 2);
  EXPECT_TRUE(named("Soap").activeSelf());
  EXPECT_EQ(named("Soap").position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(state("B"), 1);
  EXPECT_EQ(state("A"), 0);
  EXPECT_EQ(state("C"), 0);
  tap({0, -4, 0});  // the chosen one again: still chosen
  EXPECT_EQ(state("B"), 1);
  EXPECT_EQ(soap().indexBot, 2);
}

TEST_F(CreatHandTest, AClickWhilePausedDoesNothing) {
  w().time().timeScale = 0;
  tap({-2, -4, 0});
  EXPECT_FALSE(named("Soap").activeSelf());
  EXPECT_TRUE(named("Hint").activeSelf());
  EXPECT_EQ(soap().indexBot, 0);
  EXPECT_EQ(state("A"), 0);
  EXPECT_FALSE(clicked());
}

}  // namespace
}  // namespace ov::test
