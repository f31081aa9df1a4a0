/*
 * Runs the ad networks inside a World advanced by hand, with no real ads or waiting. The fixture
 * registers the subsystem, and a test that needs another network sets the config before its first
 * call to Ads, since the choice is then kept for the run. Loads fill either as frames pass or at
 * once through fillNow(), and the test network's queries tell what would be on screen.
 */
#include "engine/ads/ads.h"

#include <gtest/gtest.h>

#include "engine/ads/register.h"
#include "engine/core/world.h"

namespace ov::test {
namespace {

// Ten of these frames make up the default fill delay of one second.
constexpr float kFrame = 0.1f;

class AdsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    w.device().setEcho(false);
    registerAds(w);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(kFrame);
  }
  World w;
};

// Getting the same pointer after the config change shows that the network was not chosen again.
TEST_F(AdsWorld, TestNetworkRunsByDefaultAndOneNetworkServesTheRun) {
  AdNetwork* n = Ads::network(w);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(Ads::testNetwork(w), n);
  EXPECT_EQ(Ads::testNetwork(w)->fillDelay(), 1.f);
  w.config().set("ads.network", "none");  // read once, when first asked for
  EXPECT_EQ(Ads::network(w), n);
}

TEST_F(AdsWorld, BannerFillsAfterTheDelayAndShowsUnlessHidden) {
  w.config().set("ads.testFillDelay", 0.5);
  TestAdNetwork* net = Ads::testNetwork(w);
  auto banner = net->createBanner("unit/banner", AdSize::SmartBanner, AdPosition::Top);
  banner->load(AdRequest{});
  EXPECT_TRUE(banner->isShown());  // set to show, but nothing to draw yet
  EXPECT_EQ(net->visibleBanner(), nullptr);
  // Four frames make 0.4 s, short of the 0.5 s delay; the fifth reaches it.
  frames(4);
  EXPECT_FALSE(banner->isLoaded());
  frames(1);
  EXPECT_TRUE(banner->isLoaded());
  ASSERT_EQ(net->visibleBanner(), banner.get());
  EXPECT_EQ(net->visibleBanner()->adUnitId(), "unit/banner");
  EXPECT_EQ(net->visibleBanner()->position(), AdPosition::Top);
  banner->hide();
  EXPECT_FALSE(banner->isShown());
  EXPECT_EQ(net->visibleBanner(), nullptr);
  banner->show();
  EXPECT_EQ(net->visibleBanner(), banner.get());
  // The test holds the banner's owning pointer, so the network must stop offering the banner once
  // that is gone.
  banner.reset();  // the game dropped it: nothing to draw
  EXPECT_EQ(net->visibleBanner(), nullptr);
}

TEST_F(AdsWorld, InterstitialLoadShowCloseAndReload) {
  TestAdNetwork* net = Ads::testNetwork(w);
  int closed = 0;
  std::shared_ptr<InterstitialAd> current = net->createInterstitial("unit/inter");
  // The game's reload on close: a new interstitial replaces the closed one.
  std::function<void()> onClosed = [&] {
    // Runs inside closeInterstitial(), and the assignment below gives up the test's hold on the
    // very ad being closed.
    ++closed;
    current = net->createInterstitial("unit/inter");
    current->setOnClosed(onClosed);
    current->load(AdRequest{});
  };
  current->setOnClosed(onClosed);
  current->show();  // not loaded: nothing happens
  EXPECT_EQ(net->showingInterstitial(), nullptr);
  current->load(AdRequest{});
  frames(9);
  EXPECT_FALSE(current->isLoaded());
  frames(1);  // 1 s of real time
  ASSERT_TRUE(current->isLoaded());
  current->show();
  EXPECT_EQ(net->showingInterstitial(), current.get());
  EXPECT_FALSE(current->isLoaded());  // used up
  // Kept only for comparing addresses, as the ad may be freed by then. The replacement is created
  // while the old one is still held, so the two addresses cannot coincide.
  InterstitialAd* first = current.get();
  EXPECT_TRUE(net->closeInterstitial());
  EXPECT_EQ(closed, 1);
  EXPECT_NE(current.get(), first);
  EXPECT_EQ(net->showingInterstitial(), nullptr);
  EXPECT_FALSE(net->closeInterstitial());  // nothing on screen
  EXPECT_EQ(closed, 1);
  net->fillNow();
  EXPECT_TRUE(current->isLoaded());
  // One load for each of the two interstitials; the early show() started none.
  EXPECT_EQ(net->loadsStarted(), 2);
}

// Walks one interstitial through idle, loading, loaded and shown, since closeOnBack() may report
// the key as used only in the last state. A wrong true earlier would swallow the player's back
// key.
TEST_F(AdsWorld, TheBackKeyClosesOnlyAnInterstitialOnScreen) {
  TestAdNetwork* net = Ads::testNetwork(w);
  auto i = net->createInterstitial("u");
  int closed = 0;
  i->setOnClosed([&] { ++closed; });
  EXPECT_FALSE(net->closeOnBack());  // idle
  i->load(AdRequest{});
  EXPECT_FALSE(net->closeOnBack());  // loading
  net->fillNow();
  EXPECT_FALSE(net->closeOnBack());  // loaded, not shown
  EXPECT_TRUE(i->isLoaded());        // and still ready to show
  i->show();
  EXPECT_TRUE(net->closeOnBack());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(net->showingInterstitial(), nullptr);
  EXPECT_FALSE(net->closeOnBack());  // closed once only
  EXPECT_EQ(closed, 1);

  NullAdNetwork none;  // never fills, so never has one on screen
  auto n = none.createInterstitial("u");
  n->load(AdRequest{});
  n->show();
  EXPECT_FALSE(none.closeOnBack());
}

// Each frame still passes 0.1 s in while the time scale is 0, so ten of them must fill the ad.
TEST_F(AdsWorld, FillDelayCountsRealTimeNotGameTime) {
  TestAdNetwork* net = Ads::testNetwork(w);
  auto i = net->createInterstitial("u");
  i->load(AdRequest{});
  w.time().timeScale = 0;  // the quit dialog pauses the game, not the ad network
  frames(10);
  EXPECT_TRUE(i->isLoaded());
}

// The scripted failure applies to one load only. Twenty frames are 2 s, twice the default delay,
// so a hidden retry would have filled by then.
TEST_F(AdsWorld, ScriptedFailureLeavesTheNextLoadUnfilledUntilLoadedAgain) {
  TestAdNetwork* net = Ads::testNetwork(w);
  auto i = net->createInterstitial("u");
  net->failNextLoad();
  i->load(AdRequest{});
  net->fillNow();
  EXPECT_FALSE(i->isLoaded());
  frames(20);
  EXPECT_FALSE(i->isLoaded());  // a failed load is not retried
  i->load(AdRequest{});
  net->fillNow();
  EXPECT_TRUE(i->isLoaded());
}

// A hundred frames are 10 s, ten times the test network's default delay. Showing the unfilled
// interstitial must not run its close callback, or a game that reloads on close would react to an
// ad nobody saw.
TEST_F(AdsWorld, NullNetworkNeverFills) {
  w.config().set("ads.network", "none");
  AdNetwork* n = Ads::network(w);
  EXPECT_EQ(Ads::testNetwork(w), nullptr);
  auto banner = n->createBanner("b", AdSize::SmartBanner, AdPosition::Top);
  auto inter = n->createInterstitial("i");
  bool closed = false;
  inter->setOnClosed([&] { closed = true; });
  banner->load(AdRequest{});
  inter->load(AdRequest{});
  frames(100);
  EXPECT_FALSE(banner->isLoaded());
  EXPECT_FALSE(inter->isLoaded());
  inter->show();
  banner->hide();
  EXPECT_FALSE(banner->isShown());
  EXPECT_FALSE(closed);
}

TEST_F(AdsWorld, UnknownNetworkNameIsLoggedAndRunsNone) {
  w.config().set("ads.network", "mystery");
  // This first request makes the choice and writes the log line, so it has to come before the
  // check below.
  EXPECT_EQ(Ads::testNetwork(w), nullptr);
  EXPECT_TRUE(w.device().logged("ads: unknown ads.network 'mystery', running none"));
}

// Uses a plain TEST because the AdsWorld fixture would register the subsystem whose absence is
// tested here.
TEST(AdsWithoutSubsystem, NoNetwork) {
  World w;
  EXPECT_EQ(Ads::network(w), nullptr);
}

}  // namespace
}  // namespace ov::test
