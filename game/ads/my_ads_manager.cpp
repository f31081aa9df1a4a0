/*
 * Keeps the run's adverts in state held by the World: onCreate fills it from the config and the ad
 * network, and the static operations work on whatever it holds. Each interstitial is loaded ahead
 * of its showing, and its closed event makes the next, so a show request never waits for a load.
 * With no adverts made, show and hide requests do nothing.
 */
#include "game/ads/my_ads_manager.h"

#include "engine/ads/ads.h"
#include "game/policy/parental_gate.h"

namespace ov {

namespace {
const char* const kMoreGames = "market://search?q=pub:Tavrenix";
}

void MyAdsManager::describe(Describe<MyAdsManager>& d) {
  d.method("NextScreen", &MyAdsManager::NextScreen);
}

void MyAdsManager::onCreate() {
  World& w = world();
  RunState& s = state(w);
  // The banner doubles as the mark that setup is done. Without a network nothing is stored, so a
  // later manager object tries again.
  if (s.bannerView) return;  // this run's adverts exist already
  AdNetwork* net = Ads::network(w);
  if (!net) return;
  s.BANNERID = w.config().text("ads.bannerId");
  s.INTERSTITITALID = w.config().text("ads.interstitialId");
  s.myURL = w.config().text("ads.moreGamesUrl", kMoreGames);
  s.bannerView = net->createBanner(s.BANNERID, AdSize::SmartBanner, AdPosition::Top);
  s.request = AdRequest{};
  s.bannerView->load(s.request);
  newInterstitial(w);
}

void MyAdsManager::newInterstitial(World& w) {
  RunState& s = state(w);
  AdNetwork* net = Ads::network(w);
  if (!net) return;
  s.interstitial = net->createInterstitial(s.INTERSTITITALID);
  World* world = &w;
  // The World outlives its network and the ads it made, so the handler may hold it.
  s.interstitial->setOnClosed([world] { HandleInterstitialClosed(*world); });
  s.interstitial->load(AdRequest{});
}

void MyAdsManager::onStart() {
  HideBanner(world());
}

void MyAdsManager::NextScreen() {
  world().loadScene("Home");
}

bool MyAdsManager::BannerKeptOffLevel(World& w) {
  // Searching back from position 0 makes this a prefix test: "Play3" matches, "RePlay" does not.
  return w.config().get<bool>("ads.familySafe.noBannerInLevels", false) &&
         w.sceneName().rfind("Play", 0) == 0;
}

void MyAdsManager::ShowBanner(World& w) {
  if (w.device().isDevelopmentBuild()) return;
  auto& b = state(w).bannerView;
  if (!b) return;
  if (BannerKeptOffLevel(w)) {
    b->hide();
    return;
  }
  b->show();
}

void MyAdsManager::HideBanner(World& w) {
  if (w.device().isDevelopmentBuild()) return;
  if (auto& b = state(w).bannerView) b->hide();
}

void MyAdsManager::ShowInterStitial(World& w) {
  if (w.device().isDevelopmentBuild()) return;
  RunState& s = state(w);
  // Tested before the counter is raised: 0, 1, 2 and 3 pass, so the fourth showing leaves it at 4
  // and ends them.
  if (s.numAdsShow > 3 || !s.interstitial || !s.interstitial->isLoaded()) return;
  const double quiet = w.config().get<bool>("ads.familySafe.noInterstitialFirstMinute", false)
                           ? kQuietStartSeconds
                           : 0;
  // With the option on, 59.9 s is held back and 60 s passes.
  if (w.time().realTime < quiet) {
    w.log("interstitial held back: first minute of the run");
    return;
  }
  s.interstitial->show();
  ++s.numAdsShow;
}

int MyAdsManager::GetNumAdsShow(World& w) {
  return state(w).numAdsShow;
}

void MyAdsManager::ShowMoreGame(World& w) {
  const std::string& url = state(w).myURL;
  // myURL stays empty until onCreate has found a network, so the config is read here instead.
  openOutside(w, url.empty() ? w.config().text("ads.moreGamesUrl", kMoreGames) : url);
}

bool MyAdsManager::CloseInterStitialOnBack(World& w) {
  if (!state(w).interstitial) return false;  // no advert of this run was ever made
  AdNetwork* net = Ads::network(w);
  return net && net->closeOnBack();
}

void MyAdsManager::HandleInterstitialClosed(World& w) {
  // The closed one is running this handler: keep it alive until the handler returns.
  auto closing = state(w).interstitial;
  newInterstitial(w);
  w.log("close called");
}

}  // namespace ov
