#include "game/ads/my_ads_manager.h"

#include "engine/ads/ads.h"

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

void MyAdsManager::ShowBanner(World& w) {
  if (w.device().isDevelopmentBuild()) return;
  if (auto& b = state(w).bannerView) b->show();
}

void MyAdsManager::HideBanner(World& w) {
  if (w.device().isDevelopmentBuild()) return;
  if (auto& b = state(w).bannerView) b->hide();
}

void MyAdsManager::ShowInterStitial(World& w) {
  if (w.device().isDevelopmentBuild()) return;
  RunState& s = state(w);
  if (s.numAdsShow <= 3 && s.interstitial && s.interstitial->isLoaded()) s.interstitial->show();
}

int MyAdsManager::GetNumAdsShow(World& w) {
  return state(w).numAdsShow;
}

void MyAdsManager::ShowMoreGame(World& w) {
  const std::string& url = state(w).myURL;
  w.device().openURL(url.empty() ? w.config().text("ads.moreGamesUrl", kMoreGames) : url);
}

void MyAdsManager::HandleInterstitialClosed(World& w) {
  // The closed one is running this handler: keep it alive until the handler returns.
  auto closing = state(w).interstitial;
  newInterstitial(w);
  w.log("close called");
}

}  // namespace ov
