// The show counter counts every interstitial shown; the families-safe options hold adverts
// back at the start of a run and off the levels.
#include "engine/ads/ads.h"
#include "game/ads/my_ads_manager.h"
#include "game_world.h"

namespace ov::test {
namespace {

class AdsCounterTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    build(R"({"objects": [{"name": "Ads", "components": [{"type": "MyAdsManager"}]}]})");
    frames(1);
    net = Ads::testNetwork(w());
    ASSERT_NE(net, nullptr);
  }
  // Shows the loaded interstitial if the manager lets it, then closes it and fills the next.
  bool showAndClose() {
    net->fillNow();
    MyAdsManager::ShowInterStitial(w());
    const bool shown = net->showingInterstitial() != nullptr;
    if (shown) net->closeInterstitial();
    net->fillNow();
    return shown;
  }
  TestAdNetwork* net = nullptr;
};

TEST_F(AdsCounterTest, FourInterstitialsShownThenNoMore) {
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(showAndClose()) << i;
    EXPECT_EQ(MyAdsManager::GetNumAdsShow(w()), i);
  }
  EXPECT_FALSE(showAndClose());
  EXPECT_EQ(MyAdsManager::GetNumAdsShow(w()), 4);
  // not loaded: nothing shown, nothing counted
  MyAdsManager::state(w()).numAdsShow = 0;
  net->failNextLoad();
  ASSERT_TRUE(showAndClose());
  MyAdsManager::ShowInterStitial(w());
  EXPECT_EQ(MyAdsManager::GetNumAdsShow(w()), 1);
}

TEST_F(AdsCounterTest, QuietFirstMinuteHoldsInterstitialsBackOnlyWhenOn) {
  EXPECT_TRUE(showAndClose());  // off by default
  w().config().set("ads.familySafe.noInterstitialFirstMinute", true);
  EXPECT_FALSE(showAndClose());
  EXPECT_TRUE(w().device().logged("interstitial held back: first minute of the run"));
  EXPECT_EQ(MyAdsManager::GetNumAdsShow(w()), 1);
  frames(601, 0.1f);  // a little over 60 s of real time
  EXPECT_TRUE(showAndClose());
  EXPECT_EQ(MyAdsManager::GetNumAdsShow(w()), 2);
}

TEST_F(AdsCounterTest, BannerKeptOffLevelScenesOnlyWhenOn) {
  net->fillNow();
  ASSERT_TRUE(w().loadSceneNow("Play3"));
  MyAdsManager::ShowBanner(w());
  EXPECT_NE(net->visibleBanner(), nullptr);  // off by default
  w().config().set("ads.familySafe.noBannerInLevels", true);
  MyAdsManager::ShowBanner(w());
  EXPECT_EQ(net->visibleBanner(), nullptr);
  ASSERT_TRUE(w().loadSceneNow("Home"));
  MyAdsManager::ShowBanner(w());
  EXPECT_NE(net->visibleBanner(), nullptr);
}

}  // namespace
}  // namespace ov::test
