/*
 * Shows the quit dialog in an online or offline layout and carries out its buttons. The connection
 * flag is read afresh at each enabling, and every layout change goes through buttons(), while the
 * two tiles are switched separately. Closing has to undo the pause that FullScreen set when it
 * opened the dialog.
 */
#include "game/scenes/dialog_quit.h"

#include "game/ads/my_ads_manager.h"
#include "game/promotion/app_in_app_ads_zone_b.h"
#include "game/promotion/store_link.h"
#include "game/promotion/test_connect.h"
#include "game/scenes/full_screen.h"

namespace ov {

namespace {
// An empty handle is skipped, so a scene may leave out parts of the layout.
void setOn(Handle<GameObject>& h, bool on) {
  if (GameObject* o = h.get()) o->setActive(on);
}
AppInAppAdsZoneB* tileOf(Handle<GameObject>& h) {
  GameObject* o = h.get();
  return o ? o->getComponent<AppInAppAdsZoneB>() : nullptr;
}
}  // namespace

void DialogQuit::describe(Describe<DialogQuit>& d) {
  d.field("myURL", &DialogQuit::myURL);
  d.field("rateButt", &DialogQuit::rateButt);
  d.field("bg1", &DialogQuit::bg1);
  d.field("bg2", &DialogQuit::bg2);
  d.field("frames", &DialogQuit::frames);
  d.field("no1", &DialogQuit::no1);
  d.field("yes1", &DialogQuit::yes1);
  d.field("no2", &DialogQuit::no2);
  d.field("yes2", &DialogQuit::yes2);
  d.field("img1", &DialogQuit::img1);
  d.field("img2", &DialogQuit::img2);
  d.method("disableA", &DialogQuit::disableA);
  d.method("QuitGame", &DialogQuit::QuitGame);
  d.method("ContinueGame", &DialogQuit::ContinueGame);
  d.method("MoreGame", &DialogQuit::MoreGame);
  d.method("OtherGame", &DialogQuit::OtherGame);
}

// The probe's handle is kept once found, but Connected is read on every call, so a changed
// connection shows at the next enabling.
bool DialogQuit::online() {
  if (!Connect.get())
    if (TestConnect* t = TestConnect::Of(world())) Connect = t->handle<TestConnect>();
  TestConnect* t = Connect.get();
  return t && t->Connected;
}

void DialogQuit::buttons(bool on) {
  // bg2 first and the offline buttons last, as the layouts are switched.
  setOn(bg2, !on);
  setOn(bg1, on);
  setOn(rateButt, on);
  setOn(frames, on);
  setOn(no1, on);
  setOn(yes1, on);
  setOn(no2, !on);
  setOn(yes2, !on);
}

void DialogQuit::onCreate() {
  if (myURL.empty()) myURL = world().config().text("game.storeId", "com.Tavrenix.Ovelspire");
  if (TestConnect* t = TestConnect::Of(world())) Connect = t->handle<TestConnect>();
  const bool on = online();
  buttons(on);
  setOn(img1, on);
  setOn(img2, on);
}

void DialogQuit::onEnable() {
  if (online()) {
    // The online layout is set before the tiles are asked, because a tile with nothing to show
    // calls disableA(), whose offline buttons must be the last word.
    buttons(true);
    setOn(img1, true);
    setOn(img2, true);
    if (auto* t = tileOf(img1)) t->ShowAds();
    if (auto* t = tileOf(img2)) t->ShowAds();
    return;
  }
  buttons(false);
  // Runs before the tiles are deactivated below; after that the activeInHierarchy test would skip
  // both.
  for (Handle<GameObject>* h : {&img1, &img2}) {
    GameObject* o = h->get();
    if (o && o->activeInHierarchy())
      if (auto* t = o->getComponent<AppInAppAdsZoneB>()) t->disableShit();
  }
  setOn(img1, false);
  setOn(img2, false);
}

void DialogQuit::disableA() {
  buttons(false);
}

void DialogQuit::QuitGame() {
  setGamePaused(world(), false);
  world().device().quit();
}

// Does what FullScreen::showQuitDialog does on closing, but takes EnableBanner from the camera's
// FullScreen, so without one the banner is left alone.
void DialogQuit::ContinueGame() {
  World& w = world();
  setGamePaused(w, false);
  if (FullScreen* f = FullScreen::Of(w); f && f->EnableBanner) MyAdsManager::ShowBanner(w);
  gameObject().setActive(false);
}

void DialogQuit::MoreGame() {
  openStorePage(world(), myURL);
}

void DialogQuit::OtherGame() {}

}  // namespace ov
