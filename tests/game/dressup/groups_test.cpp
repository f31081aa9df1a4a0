/*
 * Runs three kinds of dress-up control in small JSON scenes: buttons that switch item groups,
 * panels that slide between places, and a button that sends messages with delays. The group
 * fixture also puts up a test banner, because the finishing button hides it when it opens the end
 * menus. Tests call onClick() directly and move the clock with stepSeconds(), so results depend on
 * the scene and on timeScale. A timeScale of 0 acts as a pause, during which clicks are ignored
 * except for the opening of the end menus.
 */
#include "engine/ads/ads.h"
#include "game/ads/my_ads_manager.h"
#include "game/dressup/item_manager.h"
#include "game/dressup/move_eff.h"
#include "game/dressup/select_gr_play3.h"
#include "game/dressup/show_gr_item.h"
#include "game/dressup/tap_messages.h"
#include "game/promotion/test_connect.h"
#include "game/scenes/full_screen.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// Two item groups, a finishing button, its end menus, the probe and the camera.
constexpr const char* kGroups = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "FullScreen", "EnableBanner": true}]},
  {"name": "LoadAdsApp", "components": [{"type": "TestConnect", "enabled": false}]},
  {"name": "Ads", "components": [{"type": "MyAdsManager"}]},
  {"name": "Hair"}, {"name": "Dress", "active": false}, {"name": "Photo", "active": false},
  {"name": "Menu1", "active": false}, {"name": "Menu2", "active": false},
  {"name": "HairButton", "components": [
    {"type": "ShowGrItem", "Gr_Active": "Hair", "Grs_DisActive": ["Dress", "Photo"]}]},
  {"name": "DoneButton", "components": [
    {"type": "ShowGrItem", "Gr_Active": "Photo", "Grs_DisActive": ["Hair", "Dress"],
     "isEnd": true, "menu1": "Menu1", "menu2": "Menu2"}]}]})";

class ShowGrItemTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    addClickSound();
    build(kGroups);
    step();
    net = Ads::testNetwork(w());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use net without
    // checking it.
    ASSERT_NE(net, nullptr);
    net->fillNow();
    MyAdsManager::ShowBanner(w());
    // A visible banner is the starting state; without it, a later check that the banner is gone
    // would prove nothing.
    ASSERT_NE(net->visibleBanner(), nullptr);
  }
  // Writes the probe's answer directly. The scene disables TestConnect, so the flag stays as the
  // test sets it.
  void online(bool on) { named("LoadAdsApp").getComponent<TestConnect>()->Connected = on; }
  void click(const char* button) {
    // Ends the sound of an earlier click, so that clicked() afterwards speaks for this click
    // alone.
    stopClick();
    named(button).getComponent<ShowGrItem>()->onClick();
  }
  // True only when both menus are open. A false result could mean that one is still open, so tests
  // for closed menus look at Menu1 itself.
  bool menus() { return named("Menu1").activeSelf() && named("Menu2").activeSelf(); }
  bool bannerFlag() { return named("Main Camera").getComponent<FullScreen>()->EnableBanner; }
  TestAdNetwork* net = nullptr;
};

TEST_F(ShowGrItemTest, TheFinishingButtonOpensTheEndMenusOnceWhenOnline) {
  online(true);
  click("DoneButton");
  EXPECT_TRUE(menus());
  EXPECT_EQ(net->visibleBanner(), nullptr);
  EXPECT_FALSE(bannerFlag());
  EXPECT_TRUE(named("Photo").activeSelf());
  EXPECT_FALSE(named("Hair").activeSelf());
  EXPECT_TRUE(clicked());
  // The scene gives the button no Connect value, so a non-null one means that the button found the
  // probe itself.
  EXPECT_NE(named("DoneButton").getComponent<ShowGrItem>()->Connect.get(), nullptr);

  // Undoes what the first click did, so that a second opening of the menus or hiding of the banner
  // would show.
  named("Menu1").setActive(false);
  named("Menu2").setActive(false);
  MyAdsManager::ShowBanner(w());
  click("HairButton");
  click("DoneButton");  // a second click only switches groups
  EXPECT_FALSE(named("Menu1").activeSelf());
  EXPECT_NE(net->visibleBanner(), nullptr);
  EXPECT_TRUE(named("Photo").activeSelf());
  EXPECT_TRUE(clicked());
}

TEST_F(ShowGrItemTest, AFirstClickOfflineUsesUpTheChance) {
  online(false);
  click("DoneButton");
  EXPECT_FALSE(named("Menu1").activeSelf());
  EXPECT_TRUE(bannerFlag());
  EXPECT_NE(net->visibleBanner(), nullptr);
  EXPECT_TRUE(named("Photo").activeSelf());
  online(true);
  click("DoneButton");
  // The menus stay closed although the probe now reports online: the first click spends the chance
  // whatever its outcome.
  EXPECT_FALSE(named("Menu1").activeSelf());
  EXPECT_TRUE(bannerFlag());
}

TEST_F(ShowGrItemTest, WhilePausedTheFinishingButtonOpensTheMenusButNeitherClicksNorSwitches) {
  online(true);
  w().time().timeScale = 0;
  click("DoneButton");
  EXPECT_TRUE(menus());
  // The end menus do not wait for the pause to end; only the click sound and the group switch are
  // held back.
  EXPECT_FALSE(bannerFlag());
  EXPECT_FALSE(clicked());
  EXPECT_TRUE(named("Hair").activeSelf());
  EXPECT_FALSE(named("Photo").activeSelf());
  click("HairButton");  // an ordinary button does nothing at all
  EXPECT_FALSE(clicked());
  w().time().timeScale = 1;
  click("DoneButton");
  EXPECT_TRUE(named("Photo").activeSelf());
  EXPECT_FALSE(named("Hair").activeSelf());
}

// ---- sliding panels and the panel button ----

constexpr const char* kPanels = R"({"objects": [
  {"name": "ShownPlace", "position": [0, -4]},
  {"name": "HiddenA", "position": [0, -7]}, {"name": "HiddenB", "position": [7, -4]},
  {"name": "HiddenC", "position": [-7, -4]},
  {"name": "A", "position": [0, -7], "active": false, "components": [{"type": "MoveEff",
    "Target_End": "ShownPlace", "Target_Begin": "HiddenA", "Panels_other": ["B", "C"]}]},
  {"name": "B", "position": [0, -4], "components": [{"type": "MoveEff",
    "Target_End": "ShownPlace", "Target_Begin": "HiddenB", "Panels_other": ["A"]}]},
  {"name": "C", "position": [1, -4], "components": [{"type": "MoveEff",
    "Target_End": "ShownPlace", "Target_Begin": "HiddenC", "Panels_other": []}]},
  {"name": "OpenA", "components": [{"type": "SelectGr_Play3", "mypanel": "A"}]}]})";

class MoveEffTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    addClickSound();
    build(kPanels);
    step();
  }
  MoveEff& panel(const char* n) { return *named(n).getComponent<MoveEff>(); }
  Vec3 at(const char* n) { return named(n).position(); }
};

TEST_F(MoveEffTest, ThePanelButtonActivatesItsPanelWithAClickButNotWhilePaused) {
  auto* open = named("OpenA").getComponent<SelectGr_Play3>();
  w().time().timeScale = 0;
  open->onClick();
  EXPECT_FALSE(named("A").activeSelf());
  EXPECT_FALSE(clicked());
  w().time().timeScale = 1;
  open->onClick();
  EXPECT_TRUE(named("A").activeSelf());
  EXPECT_TRUE(clicked());
  EXPECT_EQ(at("A"), (Vec3{0, -7, 0}));  // shown, not slid
}

TEST_F(MoveEffTest, MoveToTargetSendsEveryOtherPanelBackAtTheSameTime) {
  named("A").setActive(true);
  panel("A").MoveToTarget();
  stepSeconds(0.5f);
  // Half-way through the one-second glide a panel has covered three quarters of its path, so it
  // slows towards the end. A runs from -7 to -4 and stands at -4.75.
  EXPECT_NEAR(at("A").y, -7 + 3 * 0.75f, 1e-4);
  EXPECT_NEAR(at("B").x, 7 * 0.75f, 1e-4);
  // C begins at 1, beside the shown place, and has 8 units to go to -7, so it now stands at -5: a
  // glide starts from the current position. C's own Panels_other is empty, but A's list is the one
  // that counts.
  EXPECT_NEAR(at("C").x, 1 - 8 * 0.75f, 1e-4);
  stepSeconds(0.5f);
  EXPECT_EQ(at("A"), (Vec3{0, -4, 0}));
  EXPECT_EQ(at("B"), (Vec3{7, -4, 0}));
  EXPECT_EQ(at("C"), (Vec3{-7, -4, 0}));
}

TEST_F(MoveEffTest, TheLastCallDecidesAndCloseGrIsImmediate) {
  panel("B").MoveBack();
  stepSeconds(0.5f);
  panel("B").MoveToTarget();  // back from half-way, in a full second
  stepSeconds(0.5f);
  // B turned round at 5.25 and has a quarter of that left, about 1.31. Had the new glide kept the
  // old clock, it would have arrived by now.
  EXPECT_GT(at("B").x, 0.1f);
  stepSeconds(0.5f);
  EXPECT_EQ(at("B"), (Vec3{0, -4, 0}));
  panel("C").MoveToTarget();
  stepSeconds(0.25f);
  panel("C").CloseGr();
  // No step comes before this check, so the jump happens within CloseGr itself.
  EXPECT_EQ(at("C"), (Vec3{-7, -4, 0}));
  stepSeconds(1);
  EXPECT_EQ(at("C"), (Vec3{-7, -4, 0}));  // the glide was dropped
}

// ---- a tap's calls ----

constexpr const char* kTaps = R"({"objects": [
  {"name": "Hat", "active": false, "components": [{"type": "SpriteRenderer"},
    {"type": "ItemManager", "imgs": [null, "art/level/flower_red.png"]}]},
  {"name": "Echo", "components": [{"type": "Receiver"}]},
  {"name": "Button", "components": [{"type": "TapMessages",
    "Targets": ["Hat", "Echo", "Echo", null], "Methods": ["ChangeItem", "Ping", "Ping", "Nope"],
    "Args": [1], "Delays": [0, 0.5, 0.25]}]}]})";

// Targets, Methods, Args and Delays are matched by position, and the last two may be shorter than
// the others.
TEST_F(MoveEffTest, ATapCallsHiddenItemsAtOnceAndTheRestInDueOrder) {
  build(kTaps);
  step();
  auto* button = named("Button").getComponent<TapMessages>();
  w().time().timeScale = 0;
  button->onClick();
  // A tap during a pause sends nothing, not even the undelayed call.
  EXPECT_FALSE(named("Hat").activeSelf());
  w().time().timeScale = 1;
  const double t0 = w().time().time;
  button->onClick();
  EXPECT_TRUE(named("Hat").activeSelf());
  // The single entry in Args goes with ChangeItem, so the hat shows picture 1 and stores it under
  // its object name.
  EXPECT_EQ(w().settings().getInt("Hat"), 1);
  // The fourth target is null and the message names Button, so a null target stands for the
  // button's own object. The entry has no delay listed and is tried at once.
  EXPECT_TRUE(w().device().logged("TapMessages: no Nope on 'Button'"));
  stepSeconds(1);
  auto& pings = named("Echo").getComponent<Receiver>()->pings;
  ASSERT_EQ(pings.size(), 2u);
  // The 0.25 call is listed after the 0.5 one but arrives first. The tolerance of one frame is
  // there because calls are made on frame steps.
  EXPECT_NEAR(pings[0] - t0, 0.25, kDt + 1e-6);
  EXPECT_NEAR(pings[1] - t0, 0.5, kDt + 1e-6);
}

}  // namespace
}  // namespace ov::test
