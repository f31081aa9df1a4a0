/*
 * A one-second timer drives ShowAds, which takes the zone's sheet and id list from the catalogue,
 * moves one step on and sets picture, link and collider together. onUpdate works the other way,
 * stripping the tile as soon as the connection is lost. Both rely on the probe handle taken in
 * onCreate, and a press uses whatever link the latest step left.
 */
#include "game/promotion/app_in_app_ads.h"

#include <sstream>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/promotion/app_in_app_getter.h"
#include "game/promotion/store_link.h"
#include "game/promotion/test_connect.h"

namespace ov {

namespace {
std::vector<std::string> pieces(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ',') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last piece is added even when empty, so positions hold: "a,,c" gives three pieces, and
  // empty text gives one.
  out.push_back(cur);
  return out;
}
}  // namespace

void AppInAppAds::describe(Describe<AppInAppAds>& d) {
  d.field("renderBG", &AppInAppAds::renderBG);
  d.field("linkConnect", &AppInAppAds::linkConnect);
  d.field("isFirst", &AppInAppAds::isFirst);
  d.field("numberToshow", &AppInAppAds::numberToshow);
  d.method("ShowAds", &AppInAppAds::ShowAds);
  d.method("LoadRepeat", &AppInAppAds::LoadRepeat);
}

void AppInAppAds::onCreate() {
  if (TestConnect* t = TestConnect::Of(world())) Connect = t->handle<TestConnect>();
  if (auto* r = gameObject().getComponent<SpriteRenderer>()) render = r->handle<SpriteRenderer>();
  if (auto* c = gameObject().getComponent<BoxCollider2D>()) myColl = c->handle<BoxCollider2D>();
  // The timer finds the method by this text, so it must match the name registered in describe.
  invokeRepeating("ShowAds", 0, 1);
}

bool AppInAppAds::online() const {
  const TestConnect* t = Connect.get();
  // Without a probe the tile counts as offline.
  return t && t->Connected;
}

void AppInAppAds::onUpdate() {
  SpriteRenderer* r = render.get();
  // Once the sprite is cleared this test returns early, so the shutdown below runs once per loss
  // of connection and not on every frame.
  if (online() || !r || !r->sprite) return;
  r->sprite = nullptr;
  if (auto* c = myColl.get()) c->setEnabled(false);
  if (auto* bg = renderBG.get()) bg->setEnabled(false);
}

void AppInAppAds::ShowAds() {
  World& w = world();
  GameEntry e = isFirst ? AppInAppGetter::GetGame_ZoneAC(w) : AppInAppGetter::GetGame_ZoneACEnd(w);
  const std::string text = e ? e->GetLink() : std::string();
  auto sheet = e && e->GetImage() ? e->GetImage()->texture() : nullptr;
  if (text.empty() || !online() || !sheet) return;
  // Whole-number halves drop an odd last pixel: a 513 by 512 sheet gives quarters of 256 by 256.
  const int W = sheet->width() / 2, H = sheet->height() / 2;
  if (W < 1 || H < 1) return;
  if (auto* bg = renderBG.get()) bg->setEnabled(true);
  numberToshow = numberToshow >= 4 ? 1 : numberToshow + 1;
  // step -> (quarter origin, id piece): bottom-left, bottom-right, top-left, top-right
  static const int kX[4] = {0, 1, 0, 1}, kY[4] = {0, 0, 1, 1}, kPiece[4] = {2, 3, 0, 1};
  static const char* const kName[4] = {"_bottom_left", "_bottom_right", "_top_left", "_top_right"};
  // The tables count from 0 and the steps from 1. Step 3 gives s = 2: column 0, row 1 and id piece
  // 0, so a 512 by 512 sheet is cut at (0, 256) and linked to the first id.
  const int s = numberToshow - 1;
  const auto ids = pieces(text);
  const size_t piece = static_cast<size_t>(kPiece[s]);
  // A missing piece clears the link instead of keeping the previous one, so a press cannot open an
  // app other than the one pictured.
  linkConnect = piece < ids.size() ? ids[piece] : std::string();
  if (SpriteRenderer* r = render.get())
    r->sprite = Sprite::create(sheet, PixelRect{kX[s] * W, kY[s] * H, W, H}, Pivot{}, 100,
                               sheet->name() + kName[s]);
  if (auto* c = myColl.get()) c->setEnabled(true);
}

void AppInAppAds::LoadRepeat() {
  ShowAds();
}

void AppInAppAds::onPress() {
  openStorePage(world(), linkConnect);
}

}  // namespace ov
