/*
 * Hides the banner, then on the animation's call offers an interstitial and moves on to the stored
 * level.
 */
#include "game/scenes/loading.h"

#include "game/ads/my_ads_manager.h"
#include "game/scenes/level_router.h"

namespace ov {

void Loading::describe(Describe<Loading>& d) {
  d.method("ShowInterStitial", &Loading::ShowInterStitial);
  d.method("Next", &Loading::Next);
}

void Loading::onStart() {
  MyAdsManager::HideBanner(world());
}

void Loading::ShowInterStitial() {
  if (MyAdsManager::GetNumAdsShow(world()) <= 3) MyAdsManager::ShowInterStitial(world());
  // Scheduled whether or not an interstitial was requested, so the level opens either way.
  invoke("Next", 0.01f);
}

void Loading::Next() {
  routeToLevel(world());
}

}  // namespace ov
