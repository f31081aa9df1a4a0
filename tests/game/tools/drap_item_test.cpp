#include "game/tools/drap_item.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/moves.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

constexpr Vec3 kHome{1, -2, 0};

// One tool at kHome with both hints, a shadow and a child sprite, already woken.
constexpr const char* kTool = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Hint1"},
  {"name": "Hint2", "active": false},
  {"name": "Shadow"},
  {"name": "Cap", "components": [{"type": "SpriteRenderer", "sortingOrder": 4}]},
  {"name": "Tool", "position": [1, -2, 0.5], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 3},
    {"type": "BoxCollider2D", "size": [1, 1]},
    {"type": "Animator"},
    {"type": "DrapItem", "Help1": "Hint1", "Help2": "Hint2", "Shadow": "Shadow",
     "SetStateAnimationWhenDrap": true, "StateAnimationWhenDrap": 2, "StateAniDefault": 5,
     "positionDefaultToUse": [1, -2, 0.5], "layerDrap": 10, "OJChild": ["Cap", null]}]}]})";

class DrapItemTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    addClickSound();
  }
  void make(const std::string& json = kTool) {
    build(json);
    step();
    stopClick();
  }
  DrapItem& tool(const std::string& n = "Tool") { return *named(n).getComponent<DrapItem>(); }
  Collider& collider(const std::string& n = "Tool") { return *named(n).getComponent<Collider>(); }
  int order(const std::string& n) { return named(n).getComponent<SpriteRenderer>()->sortingOrder; }
  int state() { return named("Tool").getComponent<Animator>()->getInteger("state"); }
  Vec3 at(const std::string& n = "Tool") { return named(n).position(); }
  bool active(const std::string& n) { return named(n).activeInHierarchy(); }
  static bool near(Vec3 a, Vec3 b) { return a.sqrDistance2D(b) < 1e-8f; }
};

TEST_F(DrapItemTest, PickupFollowsTheFingerAndTheReleaseGlidesHomeInOneSecond) {
  make();
  press(kHome);
  EXPECT_TRUE(tool().moving);
  EXPECT_FALSE(active("Hint1"));
  EXPECT_TRUE(active("Hint2"));
  EXPECT_FALSE(active("Shadow"));
  EXPECT_TRUE(clicked());
  EXPECT_EQ(state(), 2);
  EXPECT_EQ(order("Tool"), 13);
  EXPECT_EQ(order("Cap"), 14);

  moveTo({-1.5f, 2});
  EXPECT_TRUE(near(at(), {-1.5f, 2}));
  EXPECT_FLOAT_EQ(at().z, 0.5f);  // the tool keeps its own z

  release();  // the 1 s glide counts from the release frame's time
  EXPECT_FALSE(tool().moving);
  EXPECT_FALSE(collider().enabled());
  step(13);
  press(at());  // on the tool, but its collider is off while it returns
  EXPECT_FALSE(tool().moving);
  EXPECT_FALSE(near(at(), kHome));
  release();
  EXPECT_FALSE(near(at(), kHome));  // 15 frames: not there yet ...
  EXPECT_FALSE(collider().enabled());
  EXPECT_EQ(order("Tool"), 13);  // ... and the drag look still on
  EXPECT_FALSE(active("Hint1"));

  step();  // 1 s after the release: home, and FinishBack in the same frame
  EXPECT_TRUE(near(at(), kHome));
  EXPECT_TRUE(collider().enabled());
  EXPECT_TRUE(active("Hint1"));
  EXPECT_FALSE(active("Hint2"));
  EXPECT_TRUE(active("Shadow"));
  EXPECT_EQ(state(), 5);
  EXPECT_EQ(order("Tool"), 3);
  EXPECT_EQ(order("Cap"), 4);

  press(kHome);  // and it can be picked up again
  EXPECT_TRUE(tool().moving);
}

TEST_F(DrapItemTest, PressesOutsideOrOnADisabledColliderDoNothing) {
  make();
  press({-2, 3});
  release();
  collider().setEnabled(false);
  press(kHome);
  EXPECT_FALSE(tool().moving);
  EXPECT_TRUE(active("Hint1"));
  EXPECT_FALSE(clicked());
  EXPECT_EQ(order("Tool"), 3);
}

TEST_F(DrapItemTest, AtTimeScaleZeroAPressIsIgnoredAndAReleaseIsNotSeen) {
  make();
  w().time().timeScale = 0;
  press(kHome);
  EXPECT_FALSE(tool().moving);
  EXPECT_TRUE(active("Hint1"));
  EXPECT_FALSE(clicked());
  release();

  w().time().timeScale = 1;
  press(kHome);
  ASSERT_TRUE(tool().moving);
  w().time().timeScale = 0;
  moveTo({0, 0});
  release();
  w().time().timeScale = 1;
  EXPECT_TRUE(tool().moving);  // the release went unseen
  moveTo({-1, 1});
  EXPECT_TRUE(near(at(), {-1, 1}));  // still on the finger after the game resumes
  release();
  EXPECT_FALSE(tool().moving);
  stepSeconds(1);
  EXPECT_TRUE(near(at(), kHome));
}

TEST_F(DrapItemTest, OnePressPicksUpEveryToolUnderTheFinger) {
  make(R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "A", "position": [0, 0], "components": [
      {"type": "SpriteRenderer", "sortingOrder": 1}, {"type": "BoxCollider2D", "size": [2, 2]},
      {"type": "DrapItem", "layerDrap": 5}]},
    {"name": "B", "position": [0.5, 0.5], "components": [
      {"type": "SpriteRenderer", "sortingOrder": 2}, {"type": "CircleCollider2D", "radius": 1},
      {"type": "DrapItem", "layerDrap": 5, "positionDefaultToUse": [0.5, 0.5]}]}]})");
  press({0.3f, 0.3f});
  EXPECT_TRUE(tool("A").moving);
  EXPECT_TRUE(tool("B").moving);
  moveTo({2, -3});
  EXPECT_TRUE(near(at("A"), {2, -3}));
  EXPECT_TRUE(near(at("B"), {2, -3}));
  release();
  stepSeconds(1);
  EXPECT_TRUE(near(at("A"), {0, 0}));
  EXPECT_TRUE(near(at("B"), {0.5f, 0.5f}));
}

TEST_F(DrapItemTest, AToolOfAnotherTypeSwapsItsHintsButNeverMoves) {
  std::string json = kTool;
  json.replace(json.find("\"DrapItem\","), 11, "\"DrapItem\", \"typeAction\": 1,");
  make(json);
  press(kHome);
  EXPECT_FALSE(tool().moving);
  EXPECT_FALSE(active("Hint1"));
  EXPECT_TRUE(active("Hint2"));
  EXPECT_TRUE(clicked());
  EXPECT_EQ(state(), 2);
  EXPECT_TRUE(active("Shadow"));
  EXPECT_EQ(order("Tool"), 3);
  moveTo({-2, 2});
  release();
  stepSeconds(2);
  EXPECT_TRUE(near(at(), kHome));
  EXPECT_FALSE(active("Hint1"));  // the hints are not swapped back
  EXPECT_TRUE(active("Hint2"));
  EXPECT_TRUE(collider().enabled());
}

TEST_F(DrapItemTest, StopMoveDuringADragLeavesTheReleaseNothingToDo) {
  make();
  press(kHome);
  moveTo({-1, 3});
  sendToolHome(&tool());  // what a treatment does when its step is done
  EXPECT_FALSE(tool().moving);
  EXPECT_FALSE(collider().enabled());
  EXPECT_FALSE(active("Hint2"));
  EXPECT_TRUE(active("Shadow"));
  EXPECT_EQ(order("Tool"), 3);  // sorting orders back at once
  EXPECT_EQ(order("Cap"), 4);
  moveTo({2, 2});  // the finger is still down: the tool does not follow
  release();
  EXPECT_FALSE(tool().isInvoking("FinishBack"));
  stepSeconds(1);
  EXPECT_TRUE(near(at(), kHome));
  stepSeconds(1);
  EXPECT_FALSE(collider().enabled());  // inert until woken
  EXPECT_FALSE(active("Hint1"));
  EXPECT_EQ(state(), 2);  // animator left alone
  EXPECT_EQ(order("Cap"), 4);
}

TEST_F(DrapItemTest, AToolStoppedWhileReturningFromAReleaseStaysInert) {
  make();
  press(kHome);
  moveTo({-1, 3});
  release();
  stepSeconds(0.5f);
  sendToolHome(&tool());
  stepSeconds(2);
  EXPECT_TRUE(near(at(), kHome));
  EXPECT_FALSE(collider().enabled());
  EXPECT_FALSE(active("Hint1"));
  EXPECT_EQ(order("Tool"), 3);
  EXPECT_EQ(order("Cap"), 4);  // lowered once, not twice
}

TEST_F(DrapItemTest, ChildOrdersAreLoweredOnlyAfterARaise) {
  make();
  tool().SetPosDefault(false);  // a step that ends while the tool sits at home
  tool().SetPosDefault(true);
  EXPECT_EQ(order("Cap"), 4);
  EXPECT_EQ(order("Tool"), 3);
}

TEST_F(DrapItemTest, APickupEndsAGlideHomeThatIsStillUnderWay) {
  make();
  named("Tool").setPosition({-2, 3, 0.5f});
  tool().SetPosDefault(true);  // collider stays on during the glide
  step(4);
  const Vec3 where = at();
  press(where);
  ASSERT_TRUE(tool().moving);
  moveTo({2, 3});
  EXPECT_TRUE(near(at(), {2, 3}));
}

TEST_F(DrapItemTest, APickupEndsBothGlidesWhenAStepEndedDuringAReturn) {
  make();
  press(kHome);
  moveTo({-2, 3});
  release();  // the glide of the release
  step(3);
  sendToolHome(&tool());        // a second glide home, from where the tool is
  collider().setEnabled(true);  // woken again before it has arrived
  step(2);
  press(at());
  ASSERT_TRUE(tool().moving);
  moveTo({2, 3});
  EXPECT_TRUE(near(at(), {2, 3}));  // no glide left to pull it away from the finger
  moveTo({2.5f, -1});
  EXPECT_TRUE(near(at(), {2.5f, -1}));
}

TEST_F(DrapItemTest, AToolWithoutARendererStillDragsAndMovesItsChildOrders) {
  make(R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Cap", "components": [{"type": "SpriteRenderer", "sortingOrder": 4}]},
    {"name": "Tool", "components": [
      {"type": "BoxCollider2D", "size": [1, 1]},
      {"type": "DrapItem", "layerDrap": 10, "OJChild": ["Cap"]}]}]})");
  press({0, 0});
  EXPECT_EQ(order("Cap"), 14);
  moveTo({1, 1});
  EXPECT_TRUE(near(at(), {1, 1}));
  release();
  stepSeconds(1);
  EXPECT_EQ(order("Cap"), 4);
  EXPECT_TRUE(near(at(), {0, 0}));
}

TEST_F(DrapItemTest, ADestroyedHintOrChildIsSkipped) {
  make();
  w().destroy(named("Hint2"));
  w().destroy(named("Cap"));
  w().destroy(named("Shadow"));
  step();
  press(kHome);
  EXPECT_TRUE(tool().moving);
  release();
  stepSeconds(1.1f);
  EXPECT_TRUE(collider().enabled());
  EXPECT_TRUE(active("Hint1"));
}

}  // namespace
}  // namespace ov::test
