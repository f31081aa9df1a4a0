// The World's ad network, one for the run.
//
// Config "ads.network" picks it when it is first asked for: "test" (the default, the built-in
// test network) or "none" (never fills); any other name is logged and runs "none". The
// subsystem updates the network once a frame in phase 6 with the real frame time.
#pragma once

#include <memory>

#include "engine/ads/ad_network.h"
#include "engine/ads/networks.h"
#include "engine/core/subsystem.h"

namespace ov {

class Ads : public Subsystem {
 public:
  // The World's network, made from the config on first use; nullptr when registerAds did
  // not run.
  static AdNetwork* network(World& world);
  // The test network when it is the one running (front end and tests), else nullptr.
  static TestAdNetwork* testNetwork(World& world);
  // Puts in another network (tests, platforms with a real one). Ads already made by the old
  // network become inert.
  static void setNetwork(World& world, std::unique_ptr<AdNetwork> network);

  void lateUpdate(World& world) override;

 private:
  AdNetwork& ensure(World& world);
  std::unique_ptr<AdNetwork> network_;
};

}  // namespace ov
