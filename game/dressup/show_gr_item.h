// ShowGrItem: a group button of the dress-up level. It shows its item group and hides the
// others; the finishing button (isEnd) also opens the two end menus, once, when online.
//
// On a click (press and release over the button's collider):
//   1. isEnd and showEndOnce both set, at any time scale: showEndOnce cleared (offline or
//      not, the chance is used up); Connect := the TestConnect on "LoadAdsApp"; when it
//      reads Connected: the banner hidden (MyAdsManager.HideBanner), EnableBanner of the
//      FullScreen on "Main Camera" cleared (closing the quit dialog then leaves the banner
//      hidden), menu1 and menu2 activated;
//   2. while the game runs (time scale not 0): the click through "BG", then Show().
// Show(), also run by name: Gr_Active activated, then every entry of Grs_DisActive
// deactivated.
//
// Choices of this class: a missing "LoadAdsApp" or "Main Camera" component reads as offline
// and skips the flag (the scene always has them).
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace ov {

class TestConnect;

class ShowGrItem : public Behaviour {
 public:
  Handle<GameObject> Gr_Active;                   // the item group this button shows
  std::vector<Handle<GameObject>> Grs_DisActive;  // the groups it hides, every entry
  bool isEnd = false;                             // this is the finishing button
  bool showEndOnce = true;                        // latch: cleared at the first finishing click
  Handle<GameObject> menu1;                       // end menu, used only with isEnd
  Handle<GameObject> menu2;                       // end menu, used only with isEnd
  Handle<TestConnect> Connect;  // the probe, looked up at the first finishing click

  static void describe(Describe<ShowGrItem>& d);

  // Steps 1 and 2 above.
  void onClick() override;

  // Shows Gr_Active, hides Grs_DisActive.
  void Show();

 private:
  void openEndMenus();
};

}  // namespace ov
