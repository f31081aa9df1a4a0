/*
 * Checks when the adverts manager shows, hides and reloads adverts, on a test network where fills,
 * failures and closes happen on command. Creation starts two loads, banner and interstitial;
 * fillNow() completes them, and closing an interstitial starts the load of its replacement. The
 * adverts and the show counter sit in state shared by all managers of a world.
 */
#include "engine/ads/ads.h"

#include "game/ads/my_ads_manager.h"
#include "game_world.h"

namespace ov::test {
namespace {

class AdsTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    build(R"({"objects": [{"name": "Ads", "components": [{"type": "MyAdsManager"}]}]})");
    // Lets the manager's start run first, since it hides the banner and would undo a later
    // ShowBanner.
    frames(1);
    net = Ads::testNetwork(w());
    ASSERT_NE(net, nullptr);
  }
  TestAdNetwork* net = nullptr;
};

// Tries one gate at a time: not loaded, then loaded with the counter at 4, then at 3, the highest
// value that still lets an advert through.
TEST_F(AdsTest, InterstitialGatesOnTheCounterAndOnBeingLoaded) {
  MyAdsManager::ShowInterStitial(w());  // not loaded yet
  EXPECT_EQ(net->showingInterstitial(), nullptr);
  net->fillNow();
  MyAdsManager::state(w()).numAdsShow = 4;
  MyAdsManager::ShowInterStitial(w());
  EXPECT_EQ(net->showingInterstitial(), nullptr);
  MyAdsManager::state(w()).numAdsShow = 3;
  MyAdsManager::ShowInterStitial(w());
  EXPECT_NE(net->showingInterstitial(), nullptr);
}

TEST_F(AdsTest, AFailedLoadStaysUnloadedUntilAClose) {
  // the first interstitial was asked for at creation; make a fresh one fail
  net->fillNow();
  MyAdsManager::ShowInterStitial(w());
  // Has to precede the close, because closing starts the replacement's load at once.
  net->failNextLoad();
  ASSERT_TRUE(net->closeInterstitial());
  net->fillNow();
  EXPECT_FALSE(MyAdsManager::state(w()).interstitial->isLoaded());
  MyAdsManager::ShowInterStitial(w());
  EXPECT_EQ(net->showingInterstitial(), nullptr);
  // Banner, first interstitial and the failed replacement make three.
  EXPECT_EQ(net->loadsStarted(), 3);  // nothing asked for another load
}

TEST_F(AdsTest, DevelopmentBuildSkipsBannerAndInterstitialCalls) {
  net->fillNow();
  w().device().setDevelopmentBuild(true);
  MyAdsManager::ShowBanner(w());
  MyAdsManager::ShowInterStitial(w());
  EXPECT_EQ(net->visibleBanner(), nullptr);
  EXPECT_EQ(net->showingInterstitial(), nullptr);
  w().device().setDevelopmentBuild(false);
  MyAdsManager::ShowBanner(w());
  EXPECT_NE(net->visibleBanner(), nullptr);
  w().device().setDevelopmentBuild(true);
  // Hiding is skipped in a development build too, so a banner already visible stays.
  MyAdsManager::HideBanner(w());
  EXPECT_NE(net->visibleBanner(), nullptr);
}

TEST_F(AdsTest, ASecondManagerMakesNothingButItsStartHidesTheBanner) {
  net->fillNow();
  MyAdsManager::ShowBanner(w());
  ASSERT_NE(net->visibleBanner(), nullptr);
  const auto banner = MyAdsManager::state(w()).bannerView;
  const auto interstitial = MyAdsManager::state(w()).interstitial;
  build(R"({"objects": [{"name": "Ads2", "components": [{"type": "MyAdsManager"}]}]})");
  frames(1);
  EXPECT_EQ(net->visibleBanner(), nullptr);
  EXPECT_EQ(MyAdsManager::state(w()).bannerView, banner);
  EXPECT_EQ(MyAdsManager::state(w()).interstitial, interstitial);
  // Still the two loads of the first manager.
  EXPECT_EQ(net->loadsStarted(), 2);
}

TEST_F(AdsTest, AClosedInterstitialIsReplacedAndTheNewOneShowsOnceLoaded) {
  net->fillNow();
  MyAdsManager::ShowInterStitial(w());
  // Holding a copy keeps the first advert alive, so the replacement cannot reuse its address and
  // look equal.
  const auto first = MyAdsManager::state(w()).interstitial;
  ASSERT_TRUE(net->closeInterstitial());
  EXPECT_TRUE(w().device().logged("close called"));
  EXPECT_NE(MyAdsManager::state(w()).interstitial, first);
  MyAdsManager::ShowInterStitial(w());  // still loading
  EXPECT_EQ(net->showingInterstitial(), nullptr);
  net->fillNow();
  MyAdsManager::ShowInterStitial(w());
  EXPECT_EQ(net->showingInterstitial(), MyAdsManager::state(w()).interstitial.get());
}

}  // namespace
}  // namespace ov::test
