/*
 * Switches item groups on a click and lets the finishing button open the end menus ahead of that.
 * The menus depend on a one-time latch and the group switch on the pause test, so either part of a
 * click can happen without the other.
 */
#include "game/dressup/show_gr_item.h"

#include "game/ads/my_ads_manager.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/promotion/test_connect.h"
#include "game/scenes/full_screen.h"

namespace ov {

void ShowGrItem::describe(Describe<ShowGrItem>& d) {
  d.field("Gr_Active", &ShowGrItem::Gr_Active);
  d.field("Grs_DisActive", &ShowGrItem::Grs_DisActive);
  d.field("isEnd", &ShowGrItem::isEnd);
  d.field("menu1", &ShowGrItem::menu1);
  d.field("menu2", &ShowGrItem::menu2);
  d.method("Show", &ShowGrItem::Show);
}

void ShowGrItem::openEndMenus() {
  World& w = world();
  // Cleared before the probe is read, so an offline first click uses up the chance.
  showEndOnce = false;
  TestConnect* probe = TestConnect::Of(w);
  Connect = probe ? probe->handle<TestConnect>() : Handle<TestConnect>{};
  if (!probe || !probe->Connected) return;
  MyAdsManager::HideBanner(w);
  if (FullScreen* camera = FullScreen::Of(w)) camera->EnableBanner = false;
  if (GameObject* m = menu1.get()) m->setActive(true);
  if (GameObject* m = menu2.get()) m->setActive(true);
}

void ShowGrItem::onClick() {
  if (isEnd && showEndOnce) openEndMenus();
  World& w = world();
  if (paused(w)) return;
  playClick(w);
  Show();
}

void ShowGrItem::Show() {
  if (GameObject* shown = Gr_Active.get()) shown->setActive(true);
  // Hiding comes after showing, so a group listed in both places ends hidden.
  for (auto& g : Grs_DisActive)
    if (GameObject* hidden = g.get()) hidden->setActive(false);
}

}  // namespace ov
