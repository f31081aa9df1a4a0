#include "game/dressup/worn_mark.h"

#include "engine/render/sprite_renderer.h"
#include "game/dressup/item_manager.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// An item of three pictures, entry 2 "nothing", and a row of three buttons that mark which one
// is worn: plain tiles are star.png, the marked tile is panel.png. The item's scene look is a
// sprite cut from its own file again (the same picture as entry 0, another Sprite object).
constexpr const char* kRow = R"({"objects": [
  {"name": "LookHat", "components": [
    {"type": "SpriteRenderer", "sprite": {"texture": "art/level/flower_red.png"}},
    {"type": "ItemManager", "imgs": [
      "art/level/flower_red.png", "art/level/flower_yellow.png", null]}]},
  {"name": "Row", "children": [
    {"name": "Pick0", "components": [{"type": "SpriteRenderer", "sprite": "art/ui/star.png"},
      {"type": "WornMark", "Item": "LookHat", "Picture": 0, "Worn": "art/ui/panel.png",
       "NotWorn": "art/ui/star.png"}]},
    {"name": "Pick1", "components": [{"type": "SpriteRenderer", "sprite": "art/ui/star.png"},
      {"type": "WornMark", "Item": "LookHat", "Picture": 1, "Worn": "art/ui/panel.png",
       "NotWorn": "art/ui/star.png"}]},
    {"name": "Pick2", "components": [{"type": "SpriteRenderer", "sprite": "art/ui/star.png"},
      {"type": "WornMark", "Item": "LookHat", "Picture": 2, "Worn": "art/ui/panel.png",
       "NotWorn": "art/ui/star.png"}]},
    {"name": "Pick9", "components": [{"type": "SpriteRenderer", "sprite": "art/ui/star.png"},
      {"type": "WornMark", "Item": "LookHat", "Picture": 9, "Worn": "art/ui/panel.png",
       "NotWorn": "art/ui/star.png"}]}]}]})";

class WornMarkTest : public LevelWorld {
 protected:
  void open(int stored) {
    if (stored) w().settings().setInt("LookHat", stored);
    build(kRow);
    step();
  }
  ItemManager& item() { return *named("LookHat").getComponent<ItemManager>(); }
  // The buttons showing the marked tile, as their picture numbers.
  std::string marked() {
    std::string out;
    for (const char* b : {"Pick0", "Pick1", "Pick2", "Pick9"}) {
      auto* r = w().find("Row")->findChild(b)->getComponent<SpriteRenderer>();
      if (r->sprite->name() == "panel") out += b + 4;
    }
    return out;
  }
};

// What the child sees worn is marked, whichever way it came: the scene look, a restore, a
// change, "nothing"; a number outside the list (Pick9) marks nothing.
TEST_F(WornMarkTest, MarksThePictureTheItemShows) {
  open(0);
  EXPECT_EQ(marked(), "0");  // the scene look is entry 0's picture
  item().ChangeItem(1);
  step();
  EXPECT_EQ(marked(), "1");
  item().ChangeItem(2);
  step();
  EXPECT_FALSE(named("LookHat").activeSelf());
  EXPECT_EQ(marked(), "2");
  SetUp();
  open(1);
  EXPECT_EQ(marked(), "1");
  SetUp();
  open(2);  // the restore ignores a stored "nothing": the scene look is what is worn
  EXPECT_TRUE(named("LookHat").activeSelf());
  EXPECT_EQ(marked(), "0");
}

// A row shown in the middle of a frame is right when it is drawn, and a row that was hidden
// while the choice changed catches up.
TEST_F(WornMarkTest, AHiddenRowIsRightWhenItIsShownAgain) {
  open(0);
  w().find("Row")->setActive(false);
  item().ChangeItem(1);
  step();
  named("Row").setActive(true);
  EXPECT_EQ(marked(), "1");
}

}  // namespace
}  // namespace ov::test
