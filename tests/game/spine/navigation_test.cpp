/*
 * Drives the menu buttons through a running world: small scenes are built from inline JSON, then a
 * simulated tap or a message sent straight to the button sets off the behaviour. Results are read
 * back from the scene name, the stored settings, the device log and the state of colliders and
 * animators. The "UnlockLevel" keys tie two halves together: level buttons write 1 to them, and
 * CheckActive decides from them whether a button's collider is enabled.
 */
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/ads/my_ads_manager.h"
#include "game/scenes/check_active.h"
#include "game_world.h"

namespace ov::test {
namespace {

using Navigation = GameWorld;

constexpr const char* kButton = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Dialog"},
  {"name": "Button", "components": [
    {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true},
    {"type": "ButtonControl", "MethodCallback": "CloseDialogExit", "DialogExit": "Dialog"}]}]})";

TEST_F(Navigation, CloseDialogExitResumesAndClosesTheDialog) {
  build(kButton);
  // Paused on purpose: the click has to get through at time scale 0, and the callback itself has
  // to set the scale to 1.
  w().time().timeScale = 0;
  tap({0, 0, 0});
  EXPECT_TRUE(w().device().logged("close exit"));
  EXPECT_EQ(w().time().timeScale, 1);
  EXPECT_FALSE(named("Dialog").activeSelf());
}

TEST_F(Navigation, ClickWithoutReceiverIsLoggedAndWithoutBGIsSilent) {
  build(R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Button", "scale": [1.3, 1.3], "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
      {"type": "ButtonControl", "MethodCallback": "NoSuchThing"}]}]})");
  tap({0, 0, 0});
  EXPECT_TRUE(w().device().logged("SendMessage NoSuchThing has no receiver on 'Button'"));
  // leaving the collider puts the scale back to 1
  w().input().pointerScreen = Camera::mainProjection(w()).worldToScreen({0, 0, 0});
  // One frame with the pointer on the collider, so that the next one counts as leaving it. The
  // scaled box reaches 0.65 from the centre, so (2.5, 4) is well outside.
  frames(1);
  w().input().pointerScreen = Camera::mainProjection(w()).worldToScreen({2.5f, 4, 0});
  frames(1);
  // The button was built at 1.3, so the expected 1 is a fixed value and not the scale it started
  // with.
  EXPECT_EQ(named("Button").localScale(), (Vec3{1, 1, 1}));
}

TEST_F(Navigation, LevelButtonsGoStraightToTheLevelWhenTheShowCounterIsAboveThree) {
  // 0 and 8, the first level and the finale, are reached by their own buttons too.
  for (int level : {6, 0, 8}) {
    const std::string n = std::to_string(level);
    // None of the tested levels is 3, so a button that stored its own number here would fail the
    // last check. For level 6, "UnlockLevel6" becomes 1 while "Scene" stays 3.
    w().settings().setInt("Scene", 3);
    build(kButton);
    MyAdsManager::state(w()).numAdsShow = 4;
    w().sendMessage(named("Button"), "PlayGame" + n);
    frames(1);
    EXPECT_EQ(w().sceneName(), "Play" + n);
    EXPECT_EQ(w().settings().getInt("UnlockLevel" + n), 1);
    EXPECT_EQ(w().settings().getInt("Scene"), 3) << level;
  }
}

// The show counter is left alone here, so the same messages lead to "Loading" and the chosen level
// is kept in "Scene", for example 5 after "PlayGame5".
TEST_F(Navigation, EveryLevelButtonStoresItsKeysAndOpensLoading) {
  for (int level = 0; level <= 8; ++level) {
    build(kButton);
    w().sendMessage(named("Button"), "PlayGame" + std::to_string(level));
    frames(1);
    EXPECT_EQ(w().sceneName(), "Loading") << level;
    EXPECT_EQ(w().settings().getInt("UnlockLevel" + std::to_string(level)), 1);
    EXPECT_EQ(w().settings().getInt("Scene"), level);
  }
}

// A level button (collider disabled in the data) and the next one.
std::string twoButtons(int level, bool nextOpen) {
  // `nextOpen` sets only the collider of "Next"; its animator starts disabled in both cases, so a
  // test can see it being switched on. "ani_BT1" names the button itself.
  return std::string(R"({"objects": [
    {"name": "Next", "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "enabled": )") +
         (nextOpen ? "true" : "false") + R"(},
      {"type": "Animator", "enabled": false}]},
    {"name": "Button", "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "enabled": false},
      {"type": "Animator"},
      {"type": "CheckActive", "level": )" +
         std::to_string(level) + R"(, "ani_BT1": "Button", "ani_BTNext": "Next"}]}]})";
}

// Only a stored value of exactly 1 opens level 5; 2 and -1 leave it shut. The collider is read
// straight after build, with no frame in between, so the decision must be made while the objects
// are adopted.
TEST_F(Navigation, CheckActiveOpensLevelOneAlwaysAndOthersOnlyOnAStoredOne) {
  struct Case {
    int level;
    int stored;
    bool open;
  } cases[] = {{1, 0, true}, {5, 0, false}, {5, 1, true}, {5, 2, false}, {5, -1, false}};
  for (auto c : cases) {
    w().settings().setInt("UnlockLevel" + std::to_string(c.level), c.stored);
    build(twoButtons(c.level, false));
    GameObject& b = named("Button");
    EXPECT_EQ(b.getComponent<Collider>()->enabled(), c.open) << c.level << " " << c.stored;
    w().destroy(b);
    w().destroy(named("Next"));
    frames(1);
  }
}

// The lock is tested with activeInHierarchy because it is a child of the button: in the last case
// it disappears along with its parent.
TEST_F(Navigation, ALockedLevelShowsItsPadlockOrHidesItsWholeButton) {
  struct Case {
    bool open;        // the button's collider is enabled (its level is open)
    bool hideButton;  // the badge hides a locked level's button
    bool buttonShown, lockShown;
  } cases[] = {{true, false, true, false},
               {false, false, true, true},
               {true, true, true, false},
               {false, true, false, false}};
  for (auto c : cases) {
    build(std::string(R"({"objects": [{"name": "Button", "components": [
      {"type": "CircleCollider2D", "radius": 0.8, "enabled": )") +
          (c.open ? "true" : "false") + R"(}], "children": [
      {"name": "Lock", "components": [{"type": "LockBadge", "hideButton": )" +
          (c.hideButton ? "true" : "false") + "}]}]}]}");
    frames(1);
    GameObject& b = named("Button");
    EXPECT_EQ(b.activeInHierarchy(), c.buttonShown) << c.open << c.hideButton;
    EXPECT_EQ(named("Lock").activeInHierarchy(), c.lockShown) << c.open << c.hideButton;
    w().destroy(b);
    frames(1);
  }
}

TEST_F(Navigation, FinishAnimationPlaysTheNextButtonOrReloadsItsOwn) {
  build(twoButtons(1, false));
  auto* own = named("Button").getComponent<Animator>();
  auto* next = named("Next").getComponent<Animator>();
  // 7 is a marker that FinishAnimation does not write, so any change to either animator shows up,
  // and so does the lack of one.
  own->setInteger("state", 7);
  next->setInteger("state", 7);
  w().sendMessage(named("Button"), "FinishAnimation");
  EXPECT_TRUE(w().device().logged("reload"));
  EXPECT_EQ(own->getInteger("state"), 0);  // set to 1, then ani_BT1 (itself) back to 0
  EXPECT_EQ(next->getInteger("state"), 7);
  EXPECT_FALSE(next->enabled());

  // The collider of "Next" chooses the branch: disabled gave "reload", enabled gives "next". The
  // paused call comes first because a logged line would still be found later.
  named("Next").getComponent<Collider>()->setEnabled(true);
  w().time().timeScale = 0;
  w().sendMessage(named("Button"), "FinishAnimation");
  EXPECT_FALSE(w().device().logged("next"));
  w().time().timeScale = 1;
  w().sendMessage(named("Button"), "FinishAnimation");
  EXPECT_TRUE(w().device().logged("next"));
  EXPECT_EQ(own->getInteger("state"), 1);
  EXPECT_TRUE(next->enabled());
  EXPECT_EQ(next->getInteger("state"), 0);
}

}  // namespace
}  // namespace ov::test
