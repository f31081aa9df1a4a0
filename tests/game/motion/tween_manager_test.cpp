/*
 * Checks, in frames of 1/16 s, a group that glides for one second to a set place or back to where
 * it was created, and a card that glides to a target as it starts. The flag given to a move
 * decides whether the group and its child are destroyed on arrival, and a later move replaces that
 * choice. End positions are compared exactly, so the frame counts matter.
 */
#include "game/motion/tween_manager.h"

#include "game/motion/tween_scroll_eff.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

class TweenManagerTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    build(R"({"objects": [{"name": "Group", "position": [1, 2],
      "components": [{"type": "TweenManager", "posNew": [-7, 2]}],
      "children": [{"name": "Member"}]}]})");
    step();
  }
  TweenManager& slide() { return *named("Group").getComponent<TweenManager>(); }
};

TEST_F(TweenManagerTest, MoveToNewPositionTrueDestroysTheGroupExactlyAtTheEndOfItsSecond) {
  slide().MoveToNewPosition(true);
  // The glide takes 16 frames; after 15 the group must still exist and be short of -7.
  step(15);
  ASSERT_TRUE(exists("Group"));
  EXPECT_GT(named("Group").position().x, -7);
  step();
  EXPECT_FALSE(exists("Group"));
  EXPECT_FALSE(exists("Member"));
}

TEST_F(TweenManagerTest, MoveToNewPositionFalseLeavesTheGroupParked) {
  slide().MoveToNewPosition(false);
  stepSeconds(2);
  EXPECT_EQ(named("Group").position(), (Vec3{-7, 2, 0}));
}

TEST_F(TweenManagerTest, TheLatestMoveDecidesWhetherTheGroupGoes) {
  slide().MoveToNewPosition(true);
  step(4);
  slide().MoveToNewPosition(false);  // both glides end at the same place; destroy is now false
  stepSeconds(2);
  EXPECT_TRUE(exists("Group"));
}

TEST_F(TweenManagerTest, MovesBackToWhereItWasCreated) {
  slide().MoveToNewPosition(false);
  stepSeconds(1);
  slide().MoveToPositionDefault(false);
  step(8);
  EXPECT_LT(named("Group").position().x, 1);
  step(8);
  EXPECT_EQ(named("Group").position(), (Vec3{1, 2, 0}));
  slide().MoveToNewPosition(false);
  step(4);
  // Takes effect with no frame in between, even 4 frames into a glide towards -7.
  slide().SetPositionDefault();
  EXPECT_EQ(named("Group").position(), (Vec3{1, 2, 0}));
}

TEST_F(TweenManagerTest, AGroupDestroyedDuringItsMoveEndsQuietly) {
  slide().MoveToNewPosition(true);
  step(4);
  // Twelve frames of the glide are left, and the second below runs past them with the group gone.
  w().destroy(named("Group"));
  stepSeconds(1);
  EXPECT_FALSE(exists("Group"));
}

// ---- TweenScrollEff ----

using TweenScrollEffTest = LevelWorld;

TEST_F(TweenScrollEffTest, GlidesToItsTargetAsItStarts) {
  // Spot is placed relative to Holder, so the card must end at (1 + 1, 1 - 4) = (2, -3).
  build(R"({"objects": [
    {"name": "Holder", "position": [1, 1], "children": [{"name": "Spot", "position": [1, -4]}]},
    {"name": "Card", "position": [5, 5], "components": [
      {"type": "TweenScrollEff", "Target": "Holder/Spot", "TimeSroll": 0.5}]},
    {"name": "Lost", "position": [3, 3], "components": [
      {"type": "TweenScrollEff", "Target": null, "TimeSroll": 0.5}]}]})");
  step(8);  // started in the first frame: 0.5 s later is the ninth
  EXPECT_NE(named("Card").position(), (Vec3{2, -3, 0}));
  step();
  EXPECT_EQ(named("Card").position(), (Vec3{2, -3, 0}));
  EXPECT_EQ(named("Lost").position(), (Vec3{3, 3, 0}));
}

}  // namespace
}  // namespace ov::test
