// The hair and brow treatments: ClearTocroi, ClearLongmayroi and CreatEffLongmay.
#include <set>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/hair/clear_longmayroi.h"
#include "game/hair/clear_tocroi.h"
#include "game/hair/creat_eff_longmay.h"
#include "game/tools/drap_item.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// Counts the contact stays its object hears from one named object. Put before the treatment
// on the same object, it has counted a step before the treatment acts on it.
class StayCounter : public Behaviour {
 public:
  std::string from;
  int stays = 0;
  static void describe(Describe<StayCounter>& d) { d.field("from", &StayCounter::from); }
  void onContactStay(Collider& other) override {
    if (other.gameObject().name() == from) ++stays;
  }
};

// A level's sound object, a camera, and a woken tool "Tool" at (0, -3) that a test puts
// where it likes; the parts differ per test.
constexpr const char* kCommon = R"(
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "BGScreen", "components": [{"type": "AudioSource"},
    {"type": "SoundEffect", "audio_DoneAction": ["sounds/done_1.wav"]}]},
  {"name": "Next", "components": [{"type": "BoxCollider2D", "size": [1, 1], "enabled": false},
    {"type": "ActiveToPlay"}]},)";

class TreatmentTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    w().registry().add<StayCounter>("StayCounter");
  }
  void make(const std::string& objects) {
    build(std::string(R"({"objects": [)") + kCommon + objects + "]}");
    step();
  }
  void timescale(float s) { w().time().timeScale = s; }
  bool doneSound() { return playing("BGScreen") == "done_1"; }
  bool woken() { return named("Next").getComponent<Collider>()->enabled(); }
  DrapItem& tool() { return *named("Tool").getComponent<DrapItem>(); }
  // Sent home: StopMove leaves the collider off and the tool no longer on the finger.
  bool sentHome() { return !tool().moving && !named("Tool").getComponent<Collider>()->enabled(); }
  int count(const std::string& name) {
    int n = 0;
    for (GameObject* o : w().objects())
      if (o->name() == name && !o->destroyed()) ++n;
    return n;
  }
  // Moves the held pointer, and with it the tool, to `to`; the contacts there come in the
  // physics steps of the next frame, which this also runs.
  void carryTo(Vec3 to) {
    moveTo(to);
    step();
  }
  // Picks the tool up at its place and carries it to `to`.
  void pickUpTo(Vec3 to) {
    press(named("Tool").position());
    carryTo(to);
  }
};

// ---- ClearTocroi ----

constexpr const char* kHair = R"(
  {"name": "Gr1", "components": [{"type": "TweenManager", "posNew": [-8, 0]}], "children": [
    {"name": "Tool", "position": [0, -3], "components": [
      {"type": "SpriteRenderer"},
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
      {"type": "StayCounter", "from": "Hair"},
      {"type": "DrapItem", "positionDefaultToUse": [0, -3]},
      {"type": "ClearTocroi", "Target": "Hair", "eff": "prefabs/flower_sparkle.json",
       "CurrentGR": "Gr1", "NextGr": "Gr2"}]}]},
  {"name": "Gr2", "active": false},
  {"name": "Other", "position": [3, 0], "components": [
    {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [1, 1]},
    {"type": "Animator"}]},
  {"name": "Hair", "position": [0, 2], "components": [
    {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [2, 1]},
    {"type": "Animator"}]})";

class ClearTocroiTest : public TreatmentTest {
 protected:
  float alpha(const std::string& n) { return named(n).getComponent<SpriteRenderer>()->color.a; }
  int state(const std::string& n) { return named(n).getComponent<Animator>()->getInteger("state"); }
  int stays() { return named("Tool").getComponent<StayCounter>()->stays; }
};

TEST_F(ClearTocroiTest, TheHairCombsSmoothOnThe351stContactStepAndTheGroupMovesOn) {
  make(kHair);
  press(named("Tool").position());
  moveTo({0, 2});
  EXPECT_EQ(stays(), 0);
  while (exists("Hair") && stays() < 400) {
    EXPECT_NEAR(alpha("Hair"), 1.0f - 0.002f * static_cast<float>(stays()), 1e-4f);
    EXPECT_EQ(state("Hair"), stays() == 0 ? 0 : 1);  // the begin step combs nothing
    EXPECT_FALSE(doneSound());
    step();
  }
  EXPECT_EQ(stays(), 351);  // 1.0 - 351 x 0.002 is the first alpha at or below 0.3
  EXPECT_TRUE(doneSound());
  EXPECT_EQ(count("FlowerSparkle"), 1);
  EXPECT_TRUE(sentHome());
  EXPECT_FALSE(named("Gr2").activeSelf());

  stepSeconds(1.0f);
  EXPECT_FALSE(named("Gr2").activeSelf());
  stepSeconds(0.125f);  // Next, 1.1 s after the finish
  EXPECT_TRUE(named("Gr2").activeSelf());
  step();
  EXPECT_LT(named("Gr1").position().x, 0);  // sliding to its parking place
  stepSeconds(1.125f);
  EXPECT_FALSE(exists("Gr1"));
  EXPECT_EQ(count("FlowerSparkle"), 0);
}

TEST_F(ClearTocroiTest, LiftingKeepsTheAlphaAndOtherCollidersAreNotCombed) {
  make(kHair);
  pickUpTo({0, 2});
  step(10);
  carryTo({3, 0});  // over the other object: no change there, and the hair keeps its alpha
  const float reached = alpha("Hair");
  EXPECT_LT(reached, 1.0f);
  step(10);
  EXPECT_FLOAT_EQ(alpha("Hair"), reached);
  EXPECT_FLOAT_EQ(alpha("Other"), 1.0f);
  EXPECT_EQ(state("Other"), 0);
  timescale(0);
  w().input().pointerScreen = Camera::mainProjection(w()).worldToScreen({0, 2});
  named("Tool").setPosition({0, 2});
  step(10);
  EXPECT_FLOAT_EQ(alpha("Hair"), reached);  // nothing while paused
  // Physics stands still while paused; contacts delivered by hand are ignored too, even
  // enough of them to comb the hair smooth.
  deliverContact(named("Tool"), named("Hair"), 400);
  step();
  EXPECT_FLOAT_EQ(alpha("Hair"), reached);
  EXPECT_EQ(state("Hair"), 1);  // as the earlier combing left it
  EXPECT_FALSE(doneSound());
  EXPECT_FALSE(named("Gr2").activeSelf());
}

// ---- ClearLongmayroi ----

// Tweezers, three stray hairs in a row and a decoy of another name.
constexpr const char* kBrows = R"(
  {"name": "Tool", "position": [0, -3], "components": [
    {"type": "SpriteRenderer"},
    {"type": "BoxCollider2D", "size": [0.4, 0.4], "isTrigger": true},
    {"type": "DrapItem", "positionDefaultToUse": [0, -3]},
    {"type": "ClearLongmayroi", "effLongmayroi": "prefabs/touch_sparkle.json",
     "NextItem": "Next", "Parent": "Tool", "Particles": "prefabs/flower_sparkle.json"}]},
  {"name": "Decoy", "position": [-2, 1], "components": [{"type": "BoxCollider2D", "size": [0.3, 0.3]}]},
  {"name": "Longmayroi", "position": [-1, 1], "components": [{"type": "BoxCollider2D", "size": [0.3, 0.3]}]},
  {"name": "Longmayroi", "position": [0, 1], "components": [{"type": "BoxCollider2D", "size": [0.3, 0.3]}]},
  {"name": "Longmayroi", "position": [1, 1], "components": [{"type": "BoxCollider2D", "size": [0.3, 0.3]}]})";

class ClearLongmayroiTest : public TreatmentTest {
 protected:
  ClearLongmayroi& tweezers() { return *named("Tool").getComponent<ClearLongmayroi>(); }
  // The world positions of the live copies of the pluck effect.
  std::set<std::pair<float, float>> puffs() {
    std::set<std::pair<float, float>> at;
    for (GameObject* o : w().objects())
      if (o->name() == "TouchSparkle" && !o->destroyed())
        at.insert({o->position().x, o->position().y});
    return at;
  }
  void expectNoFinish() {
    pickUpTo({0, 0});
    stepSeconds(2);
    EXPECT_FALSE(doneSound());
    EXPECT_TRUE(tool().moving);
    EXPECT_FALSE(woken());
  }
};

TEST_F(ClearLongmayroiTest, EachHairIsPluckedWithAnEffectWhereItWasAndTheLastEndsTheStep) {
  make(kBrows);
  pickUpTo({-2, 1});
  EXPECT_FALSE(tweezers().EnableCheck);  // another name is no hair
  EXPECT_EQ(count("Decoy"), 1);
  carryTo({-1, 1});
  EXPECT_TRUE(tweezers().EnableCheck);
  EXPECT_EQ(count("Longmayroi"), 2);
  EXPECT_EQ(puffs(), (std::set<std::pair<float, float>>{{-1.f, 1.f}}));
  carryTo({0, 1});
  EXPECT_EQ(count("Longmayroi"), 1);
  EXPECT_FALSE(doneSound());
  EXPECT_TRUE(tool().moving);
  carryTo({1, 1});  // the last hair: plucked, and the test in the same frame ends the step
  EXPECT_EQ(count("Longmayroi"), 0);
  EXPECT_EQ(puffs().count({1.f, 1.f}), 1u);
  EXPECT_TRUE(doneSound());
  EXPECT_EQ(count("FlowerSparkle"), 1);
  EXPECT_TRUE(sentHome());
  EXPECT_FALSE(tweezers().EnableCheck);

  stepSeconds(0.9375f);
  EXPECT_FALSE(woken());
  step();  // Next, 1 s after the finish
  EXPECT_TRUE(woken());
  stepSeconds(2);
  EXPECT_EQ(count("FlowerSparkle"), 0);  // the finish ran once
}

TEST_F(ClearLongmayroiTest, NoFinishWhenTheStepStartsWithNoHair) {
  make(R"({"name": "Tool", "position": [0, -3], "components": [
    {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [0.4, 0.4], "isTrigger": true},
    {"type": "DrapItem", "positionDefaultToUse": [0, -3]},
    {"type": "ClearLongmayroi", "NextItem": "Next", "Parent": "Tool"}]})");
  expectNoFinish();
}

TEST_F(ClearLongmayroiTest, NoFinishWhenTheHairsGoAnotherWay) {
  make(kBrows);
  while (GameObject* hair = w().find("Longmayroi")) w().destroy(*hair);
  expectNoFinish();
}

TEST_F(ClearLongmayroiTest, APauseHoldsTheFinishUntilTheGameResumes) {
  make(kBrows);
  pickUpTo({-1, 1});
  carryTo({0, 1});
  timescale(0);
  w().destroy(*w().find("Longmayroi"));  // the last hair goes while the game stands still
  step(5);
  EXPECT_FALSE(doneSound());
  EXPECT_TRUE(tweezers().EnableCheck);
  timescale(1);
  step();
  EXPECT_TRUE(doneSound());
  EXPECT_TRUE(sentHome());
}

// ---- CreatEffLongmay ----

// A brush (undrawn, so that its tip takes the presses over it) with its tip as a separate
// part; the brow area tagged "longmay" and two hairs.
constexpr const char* kBrush = R"(
  {"name": "Brow", "tag": "longmay", "position": [0, 1], "components": [
    {"type": "BoxCollider2D", "size": [2, 0.6]}]},
  {"name": "Tool", "position": [0, -3], "components": [
    {"type": "BoxCollider2D", "size": [1, 1.4], "isTrigger": true},
    {"type": "DrapItem", "positionDefaultToUse": [0, -3]}], "children": [
    {"name": "Tip", "position": [0, 0.5], "components": [
      {"type": "BoxCollider2D", "size": [0.5, 0.3], "isTrigger": true},
      {"type": "CreatEffLongmay", "effParticles": "prefabs/touch_sparkle.json",
       "NextItem": "Next", "eff": "prefabs/flower_sparkle.json", "Parent": "Tool"}]}]},
  {"name": "Longmayroi", "position": [2, 3], "components": [{"type": "BoxCollider2D", "size": [0.3, 0.3]}]},
  {"name": "Longmayroi", "position": [-2, 3], "components": [{"type": "BoxCollider2D", "size": [0.3, 0.3]}]})";

class CreatEffLongmayTest : public TreatmentTest {
 protected:
  // Serial numbers of every sparkle copy seen so far.
  std::set<uint64_t> sparkles;
  void watch(int frames) {
    for (int i = 0; i < frames; ++i) {
      step();
      for (GameObject* o : w().objects())
        if (o->name() == "TouchSparkle") sparkles.insert(o->serial());
    }
  }
  // Carries the brush so that its tip is at `tip` (the tool's centre follows the finger).
  void tipTo(Vec3 tip) { carryTo({tip.x, tip.y - 0.5f}); }
  Vec3 tip() { return named("Tip").position(); }
};

TEST_F(CreatEffLongmayTest, WithNoHairTheStepFinishesInItsFirstFrame) {
  make(R"({"name": "Tool", "position": [0, -3], "components": [
    {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
    {"type": "DrapItem", "positionDefaultToUse": [0, -3]}], "children": [
    {"name": "Tip", "components": [{"type": "CreatEffLongmay", "NextItem": "Next",
      "eff": "prefabs/flower_sparkle.json", "Parent": "Tool"}]}]})");
  // make() ran the first frame
  EXPECT_FALSE(exists("Tip"));
  EXPECT_TRUE(doneSound());
  EXPECT_TRUE(woken());
  EXPECT_EQ(count("FlowerSparkle"), 1);
  EXPECT_TRUE(sentHome());
  EXPECT_TRUE(exists("Tool"));
}

TEST_F(CreatEffLongmayTest, AtMostOneSparkleASecondOverTheBrowAndEachHairGoesAtItsFirstTouch) {
  make(kBrush);
  press(named("Tool").position());
  moveTo({0, 0.5f});  // the tip on the brow; the contact begins in the next physics step
  watch(1);           // begin, then the first stays: one sparkle, then a pause of 1 s
  EXPECT_EQ(sparkles.size(), 1u);
  GameObject* sparkle = w().find("TouchSparkle");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_LT(sparkle->position().sqrDistance2D(tip()), 1e-8f);  // at the tip, not the brush
  EXPECT_GT(named("Tool").position().sqrDistance2D(tip()), 0.2f);
  EXPECT_TRUE(named("Tip").getComponent<CreatEffLongmay>()->Creat);
  watch(14);
  EXPECT_EQ(sparkles.size(), 1u);
  watch(3 * 16 - 15);  // 3 s over the brow in all
  EXPECT_EQ(sparkles.size(), 3u);

  tipTo({2, 3});  // a hair goes as soon as it is touched
  EXPECT_EQ(count("Longmayroi"), 1);
  EXPECT_TRUE(exists("Tip"));
  EXPECT_FALSE(woken());
  tipTo({-2, 3});  // the last hair: the finish in the same frame
  EXPECT_FALSE(exists("Tip"));
  EXPECT_TRUE(doneSound());
  EXPECT_TRUE(woken());
  EXPECT_EQ(count("FlowerSparkle"), 1);
  EXPECT_TRUE(sentHome());
}

TEST_F(CreatEffLongmayTest, AReleaseAfterAPressOnTheTipFinishesWithoutTheSoundEvenWhenDisabled) {
  make(kBrush);
  press(tip());  // the tip takes the press; the brush is picked up as well
  step();
  timescale(0);
  release();  // paused: ignored
  EXPECT_TRUE(exists("Tip"));
  timescale(1);
  release();  // the brush lets go now
  stepSeconds(1.25f);

  named("Tip").getComponent<Collider>()->setEnabled(false);
  press(tip());
  release();  // its collider is off: the press went to the brush
  EXPECT_TRUE(exists("Tip"));
  stepSeconds(1.25f);

  named("Tip").getComponent<Collider>()->setEnabled(true);
  press(tip());  // the tip takes the press ...
  named("Tip").getComponent<Collider>()->setEnabled(false);
  release();  // ... but its collider is off by the release: nothing
  EXPECT_TRUE(exists("Tip"));
  EXPECT_FALSE(woken());
  stepSeconds(1.25f);

  named("Tip").getComponent<Collider>()->setEnabled(true);
  named("Tip").getComponent<CreatEffLongmay>()->setEnabled(false);
  press(tip());
  EXPECT_TRUE(exists("Tip"));
  release();  // disabled, the behaviour still hears the release, and its collider is on
  EXPECT_FALSE(exists("Tip"));
  EXPECT_FALSE(doneSound());
  EXPECT_TRUE(woken());
  EXPECT_EQ(count("Longmayroi"), 2);
  EXPECT_EQ(count("FlowerSparkle"), 1);
}

// While paused: contacts (delivered by hand, as physics stands still) remove no hair and make
// no sparkle, and a brow with no hair left finishes only when the game runs again.
TEST_F(CreatEffLongmayTest, WhilePausedNothingIsBrushedAndTheFinishWaits) {
  make(kBrush);
  timescale(0);
  for (GameObject* o : w().objects())
    if (o->name() == "Longmayroi") deliverContact(named("Tip"), *o, 5);
  deliverContact(named("Tip"), named("Brow"), 5);
  step();
  EXPECT_EQ(count("Longmayroi"), 2);
  EXPECT_EQ(count("TouchSparkle"), 0);
  EXPECT_FALSE(named("Tip").getComponent<CreatEffLongmay>()->Creat);
  while (GameObject* hair = w().find("Longmayroi")) w().destroy(*hair);
  step(5);
  EXPECT_TRUE(exists("Tip"));
  EXPECT_FALSE(woken());
  timescale(1);
  step();
  EXPECT_FALSE(exists("Tip"));
  EXPECT_TRUE(doneSound());
  EXPECT_TRUE(woken());
}

}  // namespace
}  // namespace ov::test
