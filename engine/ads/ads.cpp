/*
 * Makes the ad network from the config on the first request and keeps it in the Ads subsystem,
 * where later requests and the per-frame update find the same one.
 */
#include "engine/ads/ads.h"

#include "engine/core/world.h"

namespace ov {

AdNetwork* Ads::network(World& world) {
  Ads* ads = world.subsystem<Ads>();
  return ads ? &ads->ensure(world) : nullptr;
}

TestAdNetwork* Ads::testNetwork(World& world) {
  return dynamic_cast<TestAdNetwork*>(network(world));
}

void Ads::setNetwork(World& world, std::unique_ptr<AdNetwork> network) {
  Ads* ads = world.subsystem<Ads>();
  if (!ads) {
    world.log("ads: no Ads subsystem (registerAds) to take a network");
    return;
  }
  // Null is accepted: the old network goes, and the next network() call builds one from the config
  // again.
  ads->network_ = std::move(network);
}

AdNetwork& Ads::ensure(World& world) {
  if (network_) return *network_;
  std::string name = world.config().text("ads.network", "test");
  if (name == "test") {
    float delay = world.config().get<float>("ads.testFillDelay", 1.f);
    network_ = std::make_unique<TestAdNetwork>(delay);
  } else {
    if (name != "none") world.log("ads: unknown ads.network '" + name + "', running none");
    network_ = std::make_unique<NullAdNetwork>();
  }
  return *network_;
}

void Ads::lateUpdate(World& world) {
  // Makes nothing itself, so no network runs until one is asked for or put in.
  if (network_) network_->update(world.time().realDelta);
}

}  // namespace ov
