// The back key closes what lies on top, one thing a press: the grown-up gate, then a
// full-screen advert on screen (and nothing else), the terms popups, the promotion popup, the
// privacy popup, and only then the quit dialog.
#include "engine/ads/ads.h"
#include "engine/ads/networks.h"
#include "game/ads/my_ads_manager.h"
#include "game/policy/parental_gate.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// Everything the key can close, all open at once, under a FullScreen with its quit dialog.
constexpr const char* kStack = R"({"objects": [
  {"name": "AdsManager", "components": [{"type": "MyAdsManager"}]},
  {"name": "Main Camera", "components": [{"type": "Camera"},
    {"type": "FullScreen", "DialogQuit": "Dialog"}]},
  {"name": "Dialog", "active": false},
  {"name": "Privacy"},
  {"name": "xmlTems"},
  {"name": "TermOfUse1", "components": [{"type": "TermOfUse"}]},
  {"name": "TermOfUse2", "components": [{"type": "TermOfUse"}]}]})";

class BackKey : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    auto net = std::make_unique<TestAdNetwork>(1000.f);  // fills only on fillNow()
    ads = net.get();
    Ads::setNetwork(w(), std::move(net));
  }
  void back() {
    w().input().backDown = true;
    step();
    w().input().backDown = false;
  }
  // The interstitial of the run, loaded and shown.
  void showAdvert() {
    ads->fillNow();
    MyAdsManager::ShowInterStitial(w());
    ASSERT_NE(ads->showingInterstitial(), nullptr);
  }
  bool open(const char* name) { return named(name).activeInHierarchy(); }
  TestAdNetwork* ads = nullptr;
};

TEST_F(BackKey, EachPressClosesTheTopThingOnlyInOrder) {
  build(kStack);
  step();
  showAdvert();
  openOutside(w(), "market://search?q=pub:Tavrenix");
  ASSERT_NE(ParentalGate::Of(w()), nullptr);

  // What is still open after each press, top first.
  const char* const order[] = {"TermOfUse2", "TermOfUse1", "xmlTems", "Privacy"};
  back();  // the gate
  EXPECT_EQ(ParentalGate::Of(w()), nullptr);
  EXPECT_TRUE(w().device().logged("parental gate: cancelled"));
  EXPECT_NE(ads->showingInterstitial(), nullptr);
  back();  // the advert, and nothing else
  EXPECT_EQ(ads->showingInterstitial(), nullptr);
  EXPECT_TRUE(w().device().logged("close called"));
  EXPECT_EQ(ads->interstitialsCreated(), 2);  // the closed one is replaced
  for (const char* name : order) EXPECT_TRUE(open(name)) << name;
  EXPECT_FALSE(open("Dialog"));
  EXPECT_EQ(w().time().timeScale, 1);
  for (size_t i = 0; i < std::size(order); ++i) {
    back();
    for (size_t j = 0; j < std::size(order); ++j)
      EXPECT_EQ(open(order[j]), j > i) << "press " << i << ": " << order[j];
    EXPECT_FALSE(open("Dialog")) << i;
    EXPECT_EQ(w().time().timeScale, 1) << i;
  }
  back();  // nothing left on top: the dialog opens and pauses
  EXPECT_TRUE(open("Dialog"));
  EXPECT_EQ(w().time().timeScale, 0);
}

TEST_F(BackKey, AnAdvertOverThePausedDialogClosesAloneAndTheDialogStaysPaused) {
  build(kStack);
  step();
  for (const char* name : {"Privacy", "xmlTems", "TermOfUse1", "TermOfUse2"})
    named(name).setActive(false);
  back();
  ASSERT_TRUE(open("Dialog"));
  showAdvert();
  back();
  EXPECT_EQ(ads->showingInterstitial(), nullptr);
  EXPECT_TRUE(open("Dialog"));
  EXPECT_EQ(w().time().timeScale, 0);
  back();
  EXPECT_FALSE(open("Dialog"));
  EXPECT_EQ(w().time().timeScale, 1);
}

TEST_F(BackKey, AnAdvertNotOnScreenLeavesTheKeyToTheGame) {
  struct Case {
    const char* what;
    bool manager;  // an ad manager made the run's adverts
    bool loaded;   // its interstitial is loaded but not shown
  } cases[] = {
      {"no ad manager", false, false}, {"loading", true, false}, {"loaded, not shown", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    build(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"},
        {"type": "FullScreen", "DialogQuit": "Dialog"}]},
      {"name": "Dialog", "active": false}]})");
    if (c.manager)
      build(R"({"objects": [{"name": "AdsManager", "components": [{"type": "MyAdsManager"}]}]})");
    step();
    if (c.loaded) ads->fillNow();
    back();
    EXPECT_TRUE(open("Dialog"));
    EXPECT_FALSE(w().device().logged("close called"));
    EXPECT_EQ(ads->interstitialsCreated(), c.manager ? 1 : 0);
  }
}

}  // namespace
}  // namespace ov::test
