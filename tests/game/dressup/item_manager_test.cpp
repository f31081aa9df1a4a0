#include "game/dressup/item_manager.h"

#include "engine/render/sprite_renderer.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// An item of four pictures, entry 2 empty ("nothing"), with a sparkle and a step-done sound.
constexpr const char* kItem = R"({"objects": [
  {"name": "BGScreen", "components": [{"type": "AudioSource"},
    {"type": "SoundEffect", "audio_DoneAction": ["sounds/done_1.wav"]}]},
  {"name": "LookHat", "components": [
    {"type": "SpriteRenderer", "sprite": "art/level/flower_red.png"},
    {"type": "ItemManager", "eff": "prefabs/touch_sparkle.json", "imgs": [
      "art/level/flower_red.png", "art/level/flower_yellow.png", null,
      "art/level/flower_blue.png"]}]}]})";

class ItemManagerTest : public LevelWorld {
 protected:
  // Stores `stored` under the item's key (none when negative is not wanted: use `has`), then
  // builds the scene, as a scene that opens with that choice stored.
  void open(std::optional<int> stored) {
    // Has to come before build(), since the item looks up its stored choice as the scene starts.
    if (stored) w().settings().setInt("LookHat", *stored);
    build(kItem);
    step();
  }
  ItemManager& item() { return *named("LookHat").getComponent<ItemManager>(); }
  std::string shown() {
    auto* r = named("LookHat").getComponent<SpriteRenderer>();
    // An empty string stands for a renderer without a sprite.
    return r->sprite ? r->sprite->name() : "";
  }
  int sparkles() {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise, so n is the number of effect objects now
    // in the world.
    for (GameObject* o : w().objects()) n += o->name() == "TouchSparkle";
    return n;
  }
};

TEST_F(ItemManagerTest, RestoreShowsTheStoredPictureButCountsOnFromTheSceneIndex) {
  open(3);
  EXPECT_EQ(shown(), "flower_blue");
  EXPECT_EQ(item().index, 0);
  // GetSprite() goes by index and not by what is on screen: entry 0 is red while the renderer
  // shows the restored entry 3.
  EXPECT_EQ(item().GetSprite()->name(), "flower_red");
  item().AutoChange();
  // Counting goes on from index 0, giving 1; counting from the restored 3 would have wrapped to 0.
  EXPECT_EQ(item().index, 1);
  EXPECT_EQ(shown(), "flower_yellow");
  EXPECT_EQ(w().settings().getInt("LookHat"), 1);
}

// Needs a scene of its own because entry 2 of kItem is empty; here it holds a picture, so a stored
// 2 can be shown.
TEST_F(ItemManagerTest, RestoreOfTwoLeavesIndexZeroThenAutoChangeShowsOne) {
  w().settings().setInt("LookHat", 2);
  build(R"({"objects": [{"name": "LookHat", "components": [
    {"type": "SpriteRenderer", "sprite": "art/level/flower_red.png"},
    {"type": "ItemManager", "imgs": ["art/level/flower_red.png", "art/level/flower_yellow.png",
      "art/level/flower_blue.png"]}]}]})");
  step();
  EXPECT_EQ(shown(), "flower_blue");
  EXPECT_EQ(item().index, 0);
  item().AutoChange();
  EXPECT_EQ(item().index, 1);
  EXPECT_EQ(shown(), "flower_yellow");
  EXPECT_EQ(w().settings().getInt("LookHat"), 1);
}

// Stored values that keep the scene look: never stored, 0, an empty entry, outside the list.
TEST_F(ItemManagerTest, StoredValuesThatKeepTheSceneLook) {
  struct Case {
    std::optional<int> stored;
    // Set for values outside 0 to 3 only. An absent key, a 0 and the empty entry are ordinary
    // states and must not be logged.
    bool logs;
  };
  for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{2, false}, Case{4, true},
                       Case{-1, true}, Case{1000000, true}}) {
    // Run again for every case, since each needs its own settings, log and scene.
    SetUp();
    open(c.stored);
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    EXPECT_TRUE(named("LookHat").activeSelf());
    EXPECT_EQ(shown(), "flower_red");
    EXPECT_EQ(item().index, 0);
    // getInt() gives 0 for an absent key, so the absent case expects 0 as well.
    EXPECT_EQ(w().settings().getInt("LookHat"), c.stored.value_or(0));  // nothing rewritten
    const std::string line = "ItemManager: 'LookHat' has stored picture " +
                             std::to_string(c.stored.value_or(0)) + " of 4; the scene look stays";
    EXPECT_EQ(w().device().logged(line), c.logs);
  }
}

// AutoChange from a scene index outside the pictures: any negative one restarts at 0 (the rule
// gives 0 from -1 too; from -5 it would give -4, no picture), one past the last wraps to 0.
TEST_F(ItemManagerTest, AutoChangeFromAnIndexOutsideThePicturesRestartsAtZero) {
  for (int from : {-1, -2, -5, -1000000, 3, 4, 7}) {
    SCOPED_TRACE(from);
    SetUp();
    open(std::nullopt);
    item().index = from;
    item().AutoChange();
    EXPECT_EQ(item().index, 0);
    EXPECT_EQ(shown(), "flower_red");
    EXPECT_EQ(w().settings().getInt("LookHat"), 0);
    EXPECT_TRUE(w().settings().has("LookHat"));
    EXPECT_EQ(sparkles(), 1);
  }
}

TEST_F(ItemManagerTest, AnEmptyEntryHidesTheItemAndALaterChangeShowsItAgain) {
  open(std::nullopt);
  item().ChangeItem(2);
  EXPECT_FALSE(named("LookHat").activeSelf());
  EXPECT_EQ(w().settings().getInt("LookHat"), 2);
  // Unlike a restore, ChangeItem moves index too, here to 2. The next AutoChange therefore goes to
  // 3, and the one after it from 3 back to 0.
  EXPECT_EQ(item().GetSprite(), nullptr);
  item().AutoChange();  // a message could not reach it, a direct call does
  EXPECT_TRUE(named("LookHat").activeSelf());
  EXPECT_EQ(shown(), "flower_blue");
  EXPECT_EQ(w().settings().getInt("LookHat"), 3);
  item().AutoChange();  // wraps
  EXPECT_EQ(item().index, 0);
  EXPECT_EQ(shown(), "flower_red");
  EXPECT_EQ(w().settings().getInt("LookHat"), 0);
}

TEST_F(ItemManagerTest, EveryChangeSpawnsTheEffectAtTheItemAndPlaysTheStepDoneSound) {
  open(std::nullopt);
  named("LookHat").setPosition({1, 2, 0});
  item().ChangeItem(0);  // the scene look again, still a change
  EXPECT_EQ(sparkles(), 1);
  EXPECT_EQ(playing("BGScreen"), "done_1");
  EXPECT_EQ(w().settings().getInt("LookHat"), 0);
  // A stored 0 and an absent key both read as 0, so only has() proves that the choice was written.
  EXPECT_TRUE(w().settings().has("LookHat"));
  item().ChangeItem(2);  // hidden, but the effect and the sound still come
  // The first effect is still alive because no time has passed between the two changes.
  EXPECT_EQ(sparkles(), 2);
  for (GameObject* o : w().objects())
    if (o->name() == "TouchSparkle") {
      // Holds for the second effect too, which was spawned by the change that hid the item.
      EXPECT_EQ(o->position(), (Vec3{1, 2, 0}));
    }
}

TEST_F(ItemManagerTest, ANumberOutsideTheListChangesNothing) {
  open(1);
  // These are the nearest numbers on either side of the valid range 0 to 3.
  for (int n : {4, -1}) {
    item().ChangeItem(n);
    EXPECT_TRUE(w().device().logged("ItemManager.ChangeItem: 'LookHat' has no picture " +
                                    std::to_string(n) + " (4 pictures)"));
  }
  EXPECT_EQ(item().index, 0);
  // Yellow comes from restoring the stored 1, while index is still the scene's 0; the refused
  // calls must leave both as they were.
  EXPECT_EQ(shown(), "flower_yellow");
  EXPECT_EQ(w().settings().getInt("LookHat"), 1);
  EXPECT_EQ(sparkles(), 0);
  EXPECT_EQ(playing("BGScreen"), "");
}

TEST_F(ItemManagerTest, ASinglePictureStaysAtZeroAndStillStoresSparklesAndSounds) {
  build(R"({"objects": [
    {"name": "BGScreen", "components": [{"type": "AudioSource"},
      {"type": "SoundEffect", "audio_DoneAction": ["sounds/done_2.wav"]}]},
    {"name": "Bow", "components": [{"type": "SpriteRenderer"},
      {"type": "ItemManager", "eff": "prefabs/touch_sparkle.json",
       "imgs": ["art/level/flower_red.png"]}]},
    {"name": "Bare", "components": [{"type": "ItemManager", "index": 3}]}]})");
  step();
  auto* bow = named("Bow").getComponent<ItemManager>();
  bow->AutoChange();
  // With one picture, counting on from 0 wraps straight back to 0, and it still counts as a
  // change.
  EXPECT_EQ(bow->index, 0);
  // Bow's renderer starts without a sprite, so the red flower proves that the picture was set
  // again although index did not move.
  EXPECT_EQ(named("Bow").getComponent<SpriteRenderer>()->sprite->name(), "flower_red");
  EXPECT_TRUE(w().settings().has("Bow"));
  EXPECT_EQ(sparkles(), 1);
  EXPECT_EQ(playing("BGScreen"), "done_2");

  auto* bare = named("Bare").getComponent<ItemManager>();  // no pictures at all
  bare->AutoChange();
  // An empty list has no length to wrap by, so index keeps the scene's 3 and nothing is stored.
  EXPECT_EQ(bare->index, 3);
  EXPECT_FALSE(w().settings().has("Bare"));
  EXPECT_TRUE(w().device().logged("ItemManager.AutoChange: 'Bare' has no pictures"));
  EXPECT_EQ(bare->GetSprite(), nullptr);
}

// The loader refuses an item named like a fixed stored key, naming the place.
TEST_F(ItemManagerTest, ItemsNamedLikeAFixedKeyAreRefused) {
  struct Case {
    const char* name;
    bool refused;
  };
  // Fixed names match exactly, including case. UnlockLevel is reserved only when nothing but
  // digits follow, so UnlockLevel12 is refused while UnlockLevel and UnlockLevel3b pass.
  for (const Case c : {Case{"IsSound", true}, Case{"Scene", true}, Case{"PrivacyFrame", true},
                       Case{"UnlockLevel3", true}, Case{"UnlockLevel12", true},
                       Case{"UnlockLevel", false}, Case{"UnlockLevel3b", false},
                       Case{"Scene2", false}, Case{"isSound", false}, Case{"LookHair", false}}) {
    SCOPED_TRACE(c.name);
    Json doc;
    std::string err;
    // The item is placed one level down so that the expected message also shows how a nested place
    // is written; components[1] is the second component, counted from 0.
    ASSERT_TRUE(parseJsonText(std::string(R"({"objects": [{"name": "Doll", "children": [
      {"name": ")") + c.name + R"(", "components": [
        {"type": "SpriteRenderer"}, {"type": "ItemManager"}]}]}]})",
                              doc, err));
    SceneBuild b = buildScene(w(), doc, "Play7.json");
    if (!c.refused) {
      EXPECT_TRUE(b.ok());
      continue;
    }
    ASSERT_EQ(b.errors.size(), 1u);
    EXPECT_EQ(b.errors[0], std::string("Play7.json: objects[0].children[0].components[1]: an "
                                       "ItemManager object may not be named '") +
                               c.name + "': its choice would be stored over that fixed key");
    // One refused item empties the whole build: its parent Doll is not returned either.
    EXPECT_TRUE(b.roots.empty());
  }
  // the same name on an object without ItemManager is any other object
  Json doc;
  std::string err;
  ASSERT_TRUE(parseJsonText(R"({"objects": [{"name": "Scene"}]})", doc, err));
  EXPECT_TRUE(buildScene(w(), doc, "x.json").ok());
}

}  // namespace
}  // namespace ov::test
