// Adverts: the banner over the game and the full-screen advert between scenes (the child only sees
// them).
//
// MyAdsManager: the game's adverts. One banner (top, smart size) and one interstitial for the
// whole run, made by the first ad manager object; later ones find them and make nothing.
//
// The banner, the current interstitial and the show counter are the run's state: they live
// in the World's run state (one World is one run) rather than in process globals, so tests
// can run many worlds. The static operations take the World for that reason.
//
// The ad-unit identifiers and the more-games link are config settings: "ads.bannerId",
// "ads.interstitialId", "ads.moreGamesUrl". In a development build (config
// "engine.developmentBuild") ShowBanner, HideBanner and ShowInterStitial return at once.
//
// The show counter: every interstitial shown raises numAdsShow by one. From the fourth on
// (counter above 3) the level buttons skip the loading screen and no interstitial is shown
// again in the run, as the gates on the counter say.
//
// Families-safe options (config, both off by default):
//   "ads.familySafe.noInterstitialFirstMinute": no interstitial in the first 60 s of real time
//     of a run (logged "interstitial held back: first minute of the run"; the caller's flow
//     goes on as with no advert ready);
//   "ads.familySafe.noBannerInLevels": in a level scene (a name starting with "Play") a request
//     to show the banner hides it instead, so it never covers a level's play area.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/core/world.h"

namespace ov {

class MyAdsManager : public Behaviour {
 public:
  // The run's advert state.
  struct RunState {
    std::string BANNERID;
    std::string INTERSTITITALID;
    std::string myURL;
    std::shared_ptr<BannerAd> bannerView;  // set once, never replaced
    AdRequest request;                     // the banner's request
    std::shared_ptr<InterstitialAd> interstitial;
    int numAdsShow = 0;  // the show counter: interstitials shown in this run
  };

  static void describe(Describe<MyAdsManager>& d);

  void onCreate() override;
  void onStart() override;
  // Loads "Home" (run by name from scene data).
  void NextScreen();

  static void ShowBanner(World& world);
  static void HideBanner(World& world);
  // Shows the current interstitial when the counter is at most 3 and it is loaded. Never
  // asks for a load.
  static void ShowInterStitial(World& world);
  static int GetNumAdsShow(World& world);
  // Opens the store's search for the publisher's apps, through the grown-up gate.
  static void ShowMoreGame(World& world);
  // The closed event: a fresh interstitial replaces the closed one and starts loading.
  static void HandleInterstitialClosed(World& world);
  // The back key, asked before the game's own uses of it (FullScreen): an interstitial of this
  // run on screen is closed, as a phone's back key closes it (the closed event runs: reload and
  // "close called"), and the answer is true; otherwise false and nothing happens. O(ads held).
  static bool CloseInterStitialOnBack(World& world);

  static RunState& state(World& world) { return world.runState<RunState>(); }
  // True when the families-safe option keeps the banner off this (level) scene.
  static bool BannerKeptOffLevel(World& world);
  static constexpr double kQuietStartSeconds = 60;

 private:
  static void newInterstitial(World& world);
};

}  // namespace ov
