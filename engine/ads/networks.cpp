/*
 * Simulates adverts as small state machines driven by frame time. A load() on an ad starts its
 * PendingLoad, and the test network's update() or fillNow() later ends it as filled or failed. The
 * test network holds its ads weakly and shares one script with them, which counts the loads and
 * decides which fail. Ads of the null network get no script and sit in no list, so nothing
 * advances them and their loads never end.
 */
#include "engine/ads/networks.h"

#include <algorithm>

namespace ov {

namespace detail {

// What the test network's script shares with its ads.
struct TestAdScript {
  int failNext = 0;
  int loads = 0;
};

// A load in progress: counts its time; `fail` is decided when it starts.
struct PendingLoad {
  bool active = false;
  bool fail = false;
  double waited = 0;

  // Beginning again while a load runs restarts the wait and decides the outcome afresh. With
  // failNext at 1, the first begin takes the failure and a second one before the load ends will
  // fill.
  void begin(TestAdScript* script) {
    active = true;
    waited = 0;
    fail = false;
    if (!script) return;
    ++script->loads;
    if (script->failNext > 0) {
      --script->failNext;
      fail = true;
    }
  }
  // True when the load ends now (after `delay` seconds, or at once when `now`).
  bool advance(double dt, double delay, bool now) {
    if (!active) return false;
    waited += dt;
    // Three steps of 0.1f add up to 0.3000000045, just under a delay of 0.3f (0.3000000119);
    // without the slack that load would end a frame late.
    if (!now && waited < delay - 1e-6) return false;  // delays are floats
    active = false;
    return true;
  }
};

class SimpleBanner : public BannerAd {
 public:
  SimpleBanner(std::string unit, AdSize size, AdPosition position,
               std::shared_ptr<TestAdScript> script)
      : unit_(std::move(unit)), size_(size), position_(position), script_(std::move(script)) {}

  const std::string& adUnitId() const override { return unit_; }
  AdSize size() const override { return size_; }
  AdPosition position() const override { return position_; }
  void load(const AdRequest&) override { pending_.begin(script_.get()); }
  void show() override { shown_ = true; }
  void hide() override { shown_ = false; }
  bool isShown() const override { return shown_; }
  bool isLoaded() const override { return loaded_; }

  void advance(double dt, double delay, bool now) {
    // A failed reload leaves loaded_ alone, so a banner filled once stays loaded from then on.
    if (pending_.advance(dt, delay, now) && !pending_.fail) loaded_ = true;
  }

 private:
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  // Shared, so an ad the game keeps after the network is gone can still call load().
  std::shared_ptr<TestAdScript> script_;
  PendingLoad pending_;
  bool shown_ = true;
  bool loaded_ = false;
};

class SimpleInterstitial : public InterstitialAd {
 public:
  enum class State { Idle, Loading, Loaded, Showing, Closed };

  SimpleInterstitial(std::string unit, std::shared_ptr<TestAdScript> script)
      : unit_(std::move(unit)), script_(std::move(script)) {}

  const std::string& adUnitId() const override { return unit_; }
  void load(const AdRequest&) override {
    if (state_ == State::Showing) return;  // on screen: nothing to load
    // Loading again gives up a fill that was not shown yet: isLoaded() is false until the new load
    // ends, and stays false if it fails.
    state_ = State::Loading;
    pending_.begin(script_.get());
  }
  bool isLoaded() const override { return state_ == State::Loaded; }
  void show() override {
    if (state_ == State::Loaded) state_ = State::Showing;
  }
  void setOnClosed(std::function<void()> handler) override { onClosed_ = std::move(handler); }

  State state() const { return state_; }
  void advance(double dt, double delay, bool now) {
    // A load is active only in the Loading state, since show() needs Loaded and load() is refused
    // while Showing; ending one therefore never takes an advert off the screen.
    if (pending_.advance(dt, delay, now)) state_ = pending_.fail ? State::Idle : State::Loaded;
  }
  // Leaves the screen and runs the closed event.
  void close() {
    if (state_ != State::Showing) return;
    // Set before the handler runs, so that the handler can call load() on this same ad; while
    // Showing it would be ignored.
    state_ = State::Closed;
    auto handler = onClosed_;  // the handler may replace itself or drop this ad
    if (handler) handler();
  }

 private:
  std::string unit_;
  std::shared_ptr<TestAdScript> script_;
  PendingLoad pending_;
  State state_ = State::Idle;
  std::function<void()> onClosed_;
};

}  // namespace detail

using detail::SimpleBanner;
using detail::SimpleInterstitial;

std::shared_ptr<BannerAd> NullAdNetwork::createBanner(const std::string& adUnitId, AdSize size,
                                                      AdPosition position) {
  return std::make_shared<SimpleBanner>(adUnitId, size, position, nullptr);
}

std::shared_ptr<InterstitialAd> NullAdNetwork::createInterstitial(const std::string& adUnitId) {
  return std::make_shared<SimpleInterstitial>(adUnitId, nullptr);
}

// A negative delay counts as 0, which ends a load at the next update(), not inside load().
TestAdNetwork::TestAdNetwork(float fillDelay)
    : fillDelay_(std::max(0.f, fillDelay)), script_(std::make_shared<detail::TestAdScript>()) {}

TestAdNetwork::~TestAdNetwork() = default;

std::shared_ptr<BannerAd> TestAdNetwork::createBanner(const std::string& adUnitId, AdSize size,
                                                      AdPosition position) {
  auto b = std::make_shared<SimpleBanner>(adUnitId, size, position, script_);
  ++bannersCreated_;
  banners_.push_back(b);
  return b;
}

std::shared_ptr<InterstitialAd> TestAdNetwork::createInterstitial(const std::string& adUnitId) {
  auto i = std::make_shared<SimpleInterstitial>(adUnitId, script_);
  ++interstitialsCreated_;
  interstitials_.push_back(i);
  return i;
}

// Only update() drops the expired entries, so the other walks over these lists must expect a
// lock() that gives null.
void TestAdNetwork::prune() {
  auto gone = [](const auto& w) { return w.expired(); };
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(), gone), banners_.end());
  interstitials_.erase(std::remove_if(interstitials_.begin(), interstitials_.end(), gone),
                       interstitials_.end());
}

void TestAdNetwork::update(float realDelta) {
  prune();
  // Advancing an ad runs no game code, so the lists cannot change under these loops.
  for (auto& w : banners_)
    if (auto b = w.lock()) b->advance(realDelta, fillDelay_, false);
  for (auto& w : interstitials_)
    if (auto i = w.lock()) i->advance(realDelta, fillDelay_, false);
}

void TestAdNetwork::fillNow() {
  for (auto& w : banners_)
    if (auto b = w.lock()) b->advance(0, fillDelay_, true);
  for (auto& w : interstitials_)
    if (auto i = w.lock()) i->advance(0, fillDelay_, true);
}

void TestAdNetwork::failNextLoad() {
  // Calls add up: two of them fail the next two loads. A load already running keeps the outcome it
  // began with.
  ++script_->failNext;
}

bool TestAdNetwork::closeInterstitial() {
  std::shared_ptr<SimpleInterstitial> showing;  // held through the handler, which may drop it
  for (auto& w : interstitials_) {
    auto i = w.lock();
    if (i && i->state() == SimpleInterstitial::State::Showing) {
      showing = std::move(i);
      // The walk ends before the closed event runs, because a handler that creates an interstitial
      // appends to this list and would invalidate the iterators.
      break;
    }
  }
  if (!showing) return false;
  showing->close();  // the handler may make new interstitials
  return true;
}

const BannerAd* TestAdNetwork::visibleBanner() const {
  // New banners are appended, so walking backwards meets the newest first.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    auto b = it->lock();
    if (b && b->isShown() && b->isLoaded()) return b.get();
  }
  return nullptr;
}

const InterstitialAd* TestAdNetwork::showingInterstitial() const {
  // Searches in the same order as closeInterstitial(), so with several showing, the one reported
  // here is the one that gets closed.
  for (auto& w : interstitials_) {
    auto i = w.lock();
    if (i && i->state() == SimpleInterstitial::State::Showing) return i.get();
  }
  return nullptr;
}

int TestAdNetwork::loadsStarted() const {
  // Counted when a load begins, so failed and restarted loads are included.
  return script_->loads;
}

}  // namespace ov
