// The ad-network port: a banner and an interstitial (full-screen advert).
//
// A network makes ad objects; the game keeps the ones it made (shared) and the network only
// watches them, so dropping an object removes its advert. Everything runs on the main thread:
// loads complete while the Ads subsystem updates the network (frame phase 6), and the closed
// event runs inside the call that closes the interstitial.
//
// Banner: made with an ad-unit id, a size and a position. A new banner is shown: it appears as
// soon as a load fills it, unless hidden; show() and hide() only flip that, and never load.
// Interstitial: load() fills it (isLoaded) or fails (stays not loaded, until loaded again);
// show() of a loaded one puts it on screen, after which it is used up (isLoaded false); the
// player closing it fires the closed event. show() of one that is not loaded does nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ov {

// Options of an ad request (targeting keywords and the like): none by default.
struct AdRequest {
  std::map<std::string, std::string> options;
};

enum class AdSize { SmartBanner };  // full screen width, height chosen by the network
enum class AdPosition { Top, Bottom };

// A rectangle in the pixels of the game's view: top-left corner, width and height, y down.
struct AdRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// Where a banner stands in a view of viewWidth x viewHeight pixels, the one rectangle that
// every front end draws it in and that tests keep the play clear of. A smart banner is the
// view's full width and kSmartBannerHeight of that width high (a phone's full-width banner:
// 50 of 360 density-independent pixels), against the top or the bottom edge. O(1).
inline constexpr float kSmartBannerHeight = 50.0f / 360.0f;
constexpr AdRect bannerRect(AdSize /*size*/, AdPosition position, float viewWidth,
                            float viewHeight) {
  const float h = viewWidth * kSmartBannerHeight;
  return {0, position == AdPosition::Bottom ? viewHeight - h : 0, viewWidth, h};
}

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual const std::string& adUnitId() const = 0;
  virtual AdSize size() const = 0;
  virtual AdPosition position() const = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Set to be shown (not hidden); it is on screen when also loaded.
  virtual bool isShown() const = 0;
  virtual bool isLoaded() const = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual const std::string& adUnitId() const = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  // Called once each time the player closes this interstitial (one handler; a new one
  // replaces the old).
  virtual void setOnClosed(std::function<void()> handler) = 0;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
  // Once a frame from the Ads subsystem with the real time since the last call.
  virtual void update(float /*realDelta*/) {}
  // The back key went down. A phone's back key closes a full-screen advert on screen before
  // the app sees it: a network with an interstitial on screen closes it (its closed event
  // runs inside this call) and returns true; with none on screen it returns false and the key
  // is the game's. The default shows no interstitial, so it returns false.
  virtual bool closeOnBack() { return false; }
};

}  // namespace ov
