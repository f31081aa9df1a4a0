/*
 * Looks the subsystem up first, so a repeated call keeps the existing Ads object.
 */
#include "engine/ads/register.h"

#include <memory>

#include "engine/ads/ads.h"
#include "engine/core/world.h"

namespace ov {

void registerAds(World& world) {
  if (!world.subsystem<Ads>()) world.addSubsystem(std::make_unique<Ads>());
}

}  // namespace ov
