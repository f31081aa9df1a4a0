/*
 * Drives one level step with a simulated pointer: a cucumber slice is woken from its bowl, carried
 * to two eyes, and the step ends once both are covered. The fixture builds the scene from kStep
 * and runs one frame before a test acts. Its helpers read the outcome from component flags: an
 * enabled collider means an awake slice or an uncovered eye, an enabled eye renderer means a slice
 * lying there. Covering an eye sends the carried slice home asleep, so the next eye takes a new
 * press on the bowl.
 */
#include "game/cucumber/duachuot.h"

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// These points repeat positions in kStep and must change with them. The eyes are 1 apart, while
// the slice and eye radii add up to 0.3 + 0.25 = 0.55, so a slice centred on one eye cannot touch
// the other.
constexpr Vec3 kBowl{2, -3, 0};
constexpr Vec3 kEye1{-0.5f, 1, 0};
constexpr Vec3 kEye2{0.5f, 1, 0};
constexpr Vec3 kRock{-2, -1, 0};

// The cucumber bowl (the source, also the `box`), the slice sleeping on it, two eyes with
// their lying slices hidden, the three hints and a collider that is no eye.
constexpr const char* kStep = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "BGScreen", "components": [
    {"type": "AudioSource"}, {"type": "SoundEffect", "audio_DoneAction": ["sounds/done_2.wav"]}]},
  {"name": "Bowl", "position": [2, -3], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 1},
    {"type": "CircleCollider2D", "radius": 0.7, "isTrigger": true},
    {"type": "creatDuachuot", "Duachuot": "Gr1/Slice"}]},
  {"name": "Gr1", "components": [{"type": "TweenManager", "posNew": [-8, 0]}], "children": [
    {"name": "HelpBegin"},
    {"name": "HelpEnd1", "active": false, "position": [-0.5, 1.5]},
    {"name": "HelpEnd2", "active": false, "position": [0.5, 1.5]},
    {"name": "Eye1", "position": [-0.5, 1], "components": [
      {"type": "SpriteRenderer", "enabled": false, "sortingOrder": 3},
      {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true}]},
    {"name": "Eye2", "position": [0.5, 1], "components": [
      {"type": "SpriteRenderer", "enabled": false, "sortingOrder": 3},
      {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true}]},
    {"name": "Rock", "position": [-2, -1], "components": [
      {"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true}]},
    {"name": "Slice", "position": [2, -3, -0.5], "components": [
      {"type": "SpriteRenderer", "sortingOrder": 5},
      {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true, "enabled": false},
      {"type": "ActiveToPlay"},
      {"type": "Duachuot", "HelpBegin": "Gr1/HelpBegin", "HelpEnd1": "Gr1/HelpEnd1",
       "HelpEnd2": "Gr1/HelpEnd2", "Target1": "Gr1/Eye1", "Target2": "Gr1/Eye2",
       "firework": "prefabs/flower_sparkle.json", "CurrentGr": "Gr1", "NextGr": "Gr2",
       "box": "Bowl"}]}]},
  {"name": "Gr2", "active": false}]})";

class DuachuotTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    build(kStep);
    step();
  }
  // Dereferences the component unchecked, so call it only while Slice exists; it goes when the
  // step's group is cleared.
  Duachuot& slice() { return *named("Slice").getComponent<Duachuot>(); }
  bool awake() { return named("Slice").getComponent<Collider>()->enabled(); }
  bool eyeOpen(const std::string& eye) { return named(eye).getComponent<Collider>()->enabled(); }
  bool lying(const std::string& eye) {
    return named(eye).getComponent<SpriteRenderer>()->enabled();
  }
  bool active(const std::string& n) { return named(n).activeInHierarchy(); }
  // Compares x and y alone, because the slice rests at z -0.5 and kBowl has z 0. The limit 1e-6 is
  // squared, so home means within 0.001 units.
  bool home() { return named("Slice").position().sqrDistance2D(kBowl) < 1e-6f; }
  // A finger from the bowl to `to`, held there until the contact is seen, then lifted.
  void layOn(Vec3 to) {
    press(kBowl);
    moveTo(to);
    step();
    release();
  }
};

// The parameter is true when Eye1 is covered first.
class DuachuotEyeOrder : public DuachuotTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DuachuotEyeOrder, BothEyesInEitherOrderEndTheStepWithTheFireworkAndTheGroupLater) {
  const bool leftFirst = GetParam();
  const std::string first = leftFirst ? "Eye1" : "Eye2", second = leftFirst ? "Eye2" : "Eye1";
  const std::string firstHint = leftFirst ? "HelpEnd1" : "HelpEnd2";
  layOn(leftFirst ? kEye1 : kEye2);
  EXPECT_TRUE(lying(first));
  EXPECT_FALSE(eyeOpen(first));
  EXPECT_FALSE(lying(second));
  EXPECT_FALSE(exists(firstHint));  // the hint of a covered eye goes for good
  EXPECT_EQ(leftFirst ? slice().FinishAction1 : slice().FinishAction2, true);
  EXPECT_TRUE(home());
  EXPECT_FALSE(awake());
  EXPECT_TRUE(active("HelpBegin"));
  EXPECT_FALSE(exists("FlowerSparkle"));

  layOn(leftFirst ? kEye2 : kEye1);
  EXPECT_TRUE(lying(second));
  EXPECT_TRUE(slice().FinishAction1 && slice().FinishAction2);
  EXPECT_FALSE(exists("HelpEnd1"));
  EXPECT_FALSE(exists("HelpEnd2"));
  EXPECT_TRUE(home());
  EXPECT_FALSE(awake());
  EXPECT_EQ(named("Bowl").getComponent<Collider>(), nullptr);  // the bowl is done with
  EXPECT_EQ(playing("BGScreen"), "done_2");
  EXPECT_TRUE(exists("FlowerSparkle"));

  tap(kBowl);  // nothing reacts any more
  EXPECT_FALSE(awake());
  // The two waits add up to 3.025 s: Gr2 must still be hidden after 2.9 s and shown after the last
  // 0.125 s.
  stepSeconds(2.9f);
  EXPECT_TRUE(exists("Eye1"));
  EXPECT_FALSE(active("Gr2"));
  stepSeconds(0.125f);
  EXPECT_FALSE(exists("Eye1"));
  EXPECT_FALSE(exists("Eye2"));
  EXPECT_FALSE(exists("Slice"));
  EXPECT_TRUE(active("Gr2"));
  stepSeconds(1.1f);
  EXPECT_FALSE(exists("Gr1"));
}

INSTANTIATE_TEST_SUITE_P(Order, DuachuotEyeOrder, ::testing::Bool());

TEST_F(DuachuotTest, ACoveredEyeAndOtherCollidersAreIgnored) {
  layOn(kEye1);
  // This press is held to the end of the test, so reaching Eye2 also proves that neither Eye1 nor
  // Rock put the slice to sleep.
  press(kBowl);
  moveTo(kEye1);
  step();
  EXPECT_TRUE(awake());  // the covered eye took nothing
  EXPECT_FALSE(slice().FinishAction2);
  moveTo(kRock);
  step();
  EXPECT_TRUE(awake());
  EXPECT_TRUE(named("Slice").position().sqrDistance2D(kRock) < 1e-6f);
  moveTo(kEye2);
  step();
  EXPECT_TRUE(slice().FinishAction2);
}

TEST_F(DuachuotTest, TheAwakeSliceFollowsThePointerAndAReleaseAwayFromTheEyesPutsItToSleep) {
  tap(kBowl);  // a touch that began over the bowl: its release is not the slice's
  EXPECT_TRUE(awake());
  EXPECT_TRUE(home());
  EXPECT_TRUE(active("HelpEnd1"));  // the pointer is on the slice
  EXPECT_TRUE(active("HelpEnd2"));
  EXPECT_FALSE(active("HelpBegin"));
  pointAt({-1, -2});
  step();  // followed without a press
  EXPECT_TRUE(named("Slice").position().sqrDistance2D({-1, -2}) < 1e-6f);
  // The pointer moves the slice in x and y; its depth from the scene stays.
  EXPECT_FLOAT_EQ(named("Slice").position().z, -0.5f);

  press({-1, -2});  // a touch on the slice, released away from the eyes
  // About 2.06 from Eye2, the nearer eye, far beyond the 0.55 needed for contact.
  moveTo({1, -1});
  release();
  EXPECT_TRUE(home());
  EXPECT_FALSE(awake());
  EXPECT_FALSE(active("HelpEnd1"));
  EXPECT_FALSE(active("HelpEnd2"));
  EXPECT_TRUE(active("HelpBegin"));
  // A point away from the bowl, so a slice that still followed would fail the home check.
  pointAt({0, 0});
  step();
  EXPECT_TRUE(home());  // asleep: it no longer follows
}

// The same touch wakes the slice while time runs, so the zero time scale is what keeps it asleep
// here.
TEST_F(DuachuotTest, APausedPressOnTheBowlWakesNothing) {
  w().time().timeScale = 0;
  press(kBowl);
  release();
  w().time().timeScale = 1;
  EXPECT_FALSE(awake());
  EXPECT_TRUE(home());
}

}  // namespace
}  // namespace ov::test
