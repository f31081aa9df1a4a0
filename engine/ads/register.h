// The ads module: the ad-network port (ad_network.h), the built-in networks (networks.h) and
// the World's one network (ads.h).
#pragma once

namespace ov {
class World;
// Adds the Ads subsystem. Calling it again adds nothing.
void registerAds(World& world);
}  // namespace ov
