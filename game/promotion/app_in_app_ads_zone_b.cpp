/*
 * ShowAds takes one catalogue pick and either dresses the tile with it or tells the quit dialog to
 * fall back. The tile's own parts are reached through handles that lookUp fills, and it may be
 * called at any time, so ShowAds and disableShit do not depend on onCreate having run. The
 * collider is the switch that lets a press reach the stored link.
 */
#include "game/promotion/app_in_app_ads_zone_b.h"

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/promotion/app_in_app_getter.h"
#include "game/promotion/store_link.h"
#include "game/promotion/test_connect.h"
#include "game/scenes/dialog_quit.h"

namespace ov {

void AppInAppAdsZoneB::describe(Describe<AppInAppAdsZoneB>& d) {
  d.field("linkConnect", &AppInAppAdsZoneB::linkConnect);
  d.method("ShowAds", &AppInAppAdsZoneB::ShowAds);
  d.method("disableShit", &AppInAppAdsZoneB::disableShit);
}

void AppInAppAdsZoneB::lookUp() {
  // Only empty handles are looked up, so repeated calls keep what was already found.
  if (!Connect.get())
    if (TestConnect* t = TestConnect::Of(world())) Connect = t->handle<TestConnect>();
  if (!render.get())
    if (auto* r = gameObject().getComponent<SpriteRenderer>()) render = r->handle<SpriteRenderer>();
  if (!myColl.get())
    if (auto* c = gameObject().getComponent<BoxCollider2D>()) myColl = c->handle<BoxCollider2D>();
}

void AppInAppAdsZoneB::onCreate() {
  lookUp();
}

void AppInAppAdsZoneB::ShowAds() {
  World& w = world();
  lookUp();  // the dialog may ask before this tile's own creation ran
  // A failed attempt leaves the old linkConnect in place; with the collider off first, a press
  // cannot open that earlier app.
  if (auto* c = myColl.get()) c->setEnabled(false);
  // The pick is taken before the connection is tested, so even an offline call moves the pair
  // position in the catalogue. An extra call from one tile would shift which picks count as a
  // pair.
  GameEntry e = AppInAppGetter::GetGame_ZoneB(w);
  const std::string text = e ? e->GetLink() : std::string();
  auto picture = e ? e->GetImage() : nullptr;
  lookUp();
  const TestConnect* t = Connect.get();
  if (!text.empty() && t && t->Connected && picture) {
    if (auto* r = render.get()) {
      r->sprite = picture;
      r->setEnabled(true);
    }
    if (auto* c = myColl.get()) c->setEnabled(true);
    linkConnect = text;
    return;
  }
  if (GameObject* d = w.find("DialogQuit"))
    if (auto* q = d->getComponent<DialogQuit>()) q->disableA();
}

void AppInAppAdsZoneB::disableShit() {
  lookUp();
  // The sprite stays set while hidden; the next successful ShowAds replaces it and enables the
  // renderer again.
  if (auto* r = render.get()) r->setEnabled(false);
  if (auto* c = myColl.get()) c->setEnabled(false);
}

void AppInAppAdsZoneB::onPress() {
  openStorePage(world(), linkConnect);
}

}  // namespace ov
