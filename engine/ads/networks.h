// The two built-in ad networks.
//
// NullAdNetwork never fills: its banners and interstitials take every call and never load.
//
// TestAdNetwork fills every load after a fixed delay of real time (config "ads.testFillDelay",
// default 1 s) and draws nothing itself: the desktop front end asks it what is on screen
// (visibleBanner(), showingInterstitial()) and draws labelled test adverts, and a tap on the
// interstitial's close button calls closeInterstitial(), as does the back key (closeOnBack(),
// which the game asks first when the key goes down). Headless tests script it instead:
// fillNow(), failNextLoad(), closeInterstitial().
//
// Costs: update() and the view queries are O(ads made and still held).
#pragma once

#include <memory>
#include <vector>

#include "engine/ads/ad_network.h"

namespace ov {

namespace detail {
struct TestAdScript;
class SimpleBanner;
class SimpleInterstitial;
}  // namespace detail

class NullAdNetwork : public AdNetwork {
 public:
  std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, AdSize size,
                                         AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
};

class TestAdNetwork : public AdNetwork {
 public:
  explicit TestAdNetwork(float fillDelay = 1);
  ~TestAdNetwork() override;

  std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, AdSize size,
                                         AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  // Fills (or fails) the loads whose delay has passed.
  void update(float realDelta) override;
  // The back key closes the interstitial on screen, as closeInterstitial() does.
  bool closeOnBack() override { return closeInterstitial(); }

  float fillDelay() const { return fillDelay_; }

  // ---- scripting ----
  // Every load in progress ends now (filled, or failed when it was marked to fail).
  void fillNow();
  // The next load started (banner or interstitial) fails instead of filling.
  void failNextLoad();
  // The player closes the interstitial on screen: it leaves the screen and its closed event
  // runs. False when none is on screen.
  bool closeInterstitial();

  // ---- what the front end draws (pointers valid while the game holds the ad) ----
  // The banner on screen (loaded and not hidden), or nullptr. With several, the newest.
  const BannerAd* visibleBanner() const;
  // The interstitial on screen, or nullptr.
  const InterstitialAd* showingInterstitial() const;
  // Loads started so far (banners and interstitials).
  int loadsStarted() const;
  // Banners and interstitials made so far (held or not).
  int bannersCreated() const { return bannersCreated_; }
  int interstitialsCreated() const { return interstitialsCreated_; }

 private:
  void prune();

  float fillDelay_;
  int bannersCreated_ = 0;
  int interstitialsCreated_ = 0;
  std::shared_ptr<detail::TestAdScript> script_;
  std::vector<std::weak_ptr<detail::SimpleBanner>> banners_;
  std::vector<std::weak_ptr<detail::SimpleInterstitial>> interstitials_;
};

}  // namespace ov
