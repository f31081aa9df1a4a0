// Loading: the loading scene's behaviour. Hides the banner before its first frame; its
// loading animation runs ShowInterStitial by name, which fits in an interstitial (when the
// show counter allows and one is loaded) and then routes to the level 0.01 s later.
#pragma once

#include "engine/core/world.h"

namespace ov {

class Loading : public Behaviour {
 public:
  static void describe(Describe<Loading>& d);
  void onStart() override;
  void ShowInterStitial();
  // The level router.
  void Next();
};

}  // namespace ov
