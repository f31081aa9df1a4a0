/*
 * Downloads the zone B feed, reads store ids and a sheet address from it, then downloads that one
 * sheet and cuts it into four sprites. From there setImage and ParseDataGame call each other, one
 * id per round, with indexGame as their shared position and the text "NONE" meaning that the sheet
 * is already cut. The ids must be stored and the zone sized before the sheet is requested, and
 * mSprites must be filled before the first setImage.
 */
#include "game/promotion/load_ads_in_app_zone_b.h"

#include "engine/core/log_text.h"
#include "engine/net/http.h"
#include "engine/render/sprite.h"
#include "game/policy/record_text.h"
#include "game/promotion/app_in_app_getter.h"
#include "game/promotion/picture_download.h"
#include "game/promotion/zone_b_feed.h"

namespace ov {

void LoadAdsInApp_ZoneB::describe(Describe<LoadAdsInApp_ZoneB>& d) {
  d.field("LinkServer", &LoadAdsInApp_ZoneB::LinkServer);
  d.method("RequestFromServer", &LoadAdsInApp_ZoneB::RequestFromServer);
  d.method("ParseDataGame", &LoadAdsInApp_ZoneB::ParseDataGame);
}

void LoadAdsInApp_ZoneB::onCreate() {
  gameObject().setSurvivesLoads(true);
  // An address already set in the described field wins over the config. onStart uses the result,
  // so it has to be settled here.
  if (LinkServer.empty()) LinkServer = world().config().text("publisher.zoneBFeedUrl");
}

void LoadAdsInApp_ZoneB::onStart() {
  RequestFromServer();
}

void LoadAdsInApp_ZoneB::RequestFromServer() {
  if (!fetchableAddress(LinkServer)) {
    world().log("zone B feed: skipped address '" + logText(LinkServer) + "' (only http and https)");
    return;
  }
  Http::getText(*this, LinkServer, [this](HttpTextResult r) {
    if (!r.ok) {
      world().log("zone B feed: " + logText(r.error));
      return;
    }
    // The result arrives by value, so its text can be moved out. It is stored before the length
    // test, so JsonData also holds a text that is then dropped.
    JsonData = std::move(r.text);
    // The limit itself is refused: 999 characters pass, 1000 do not.
    if (characterCount(JsonData) >= kZoneBFeedMaxCharacters) {
      world().log("zone B feed: dropped, " + std::to_string(characterCount(JsonData)) +
                  " characters");
      return;
    }
    ParseDataServer(JsonData);
  });
}

void LoadAdsInApp_ZoneB::ParseDataServer(const std::string& data) {
  std::string err;  // an empty text is dropped too, with the reason "empty document"
  std::optional<ZoneBFeed> feed = readZoneBFeed(data, err);
  if (!feed) {
    world().log("zone B feed: dropped, " + logText(err));
    return;
  }
  ListDatagame = feed->ids;
  AppInAppGetter::SetLengthGameZoneB(world(), static_cast<int>(ListDatagame.size()));
  if (!feed->sheet) {
    world().log("zone B feed: no sheet address (the root has no child 1)");
    return;
  }
  ParseDataGame(*feed->sheet);
}

void LoadAdsInApp_ZoneB::ParseDataGame(const std::string& aaa) {
  if (indexGame < 0 || static_cast<size_t>(indexGame) >= ListDatagame.size()) return;
  linkID = ListDatagame[static_cast<size_t>(indexGame)];
  // A feed whose sheet text is "NONE" lands here too; with nothing cut yet, setImage returns at
  // once and no entry is pushed.
  if (aaa == "NONE") {
    setImage();
    return;
  }
  // aaa is captured by copy because the reference points into the feed, a local of ParseDataServer
  // that is gone when the download ends.
  downloadPicture(*this, aaa, [this, aaa](std::shared_ptr<Texture> t, const std::string& error) {
    if (!t) {
      world().log("zone B sheet " + logText(aaa) + ": " + logText(error));
      return;
    }
    if (!cutSheet(t)) {
      world().log("zone B sheet " + logText(aaa) + ": " + std::to_string(t->width()) + "x" +
                  std::to_string(t->height()) + " pixels is too small for four quarters");
      return;
    }
    world().log("zone B sheet " + logText(aaa) + ": ok");
    setImage();
  });
}

bool LoadAdsInApp_ZoneB::cutSheet(const std::shared_ptr<Texture>& sheet) {
  const int W = sheet->width() / 2, H = sheet->height() / 2;
  if (W < 1 || H < 1) return false;
  // The top row comes first although y grows upwards: a 200x100 sheet gives corners (0,50),
  // (100,50), (0,0) and (100,0), each quarter 100x50.
  const PixelRect rects[4] = {{0, H, W, H}, {W, H, W, H}, {0, 0, W, H}, {W, 0, W, H}};
  std::array<std::shared_ptr<Sprite>, 4> quarters;
  for (int i = 0; i < 4; ++i) {
    quarters[static_cast<size_t>(i)] =
        Sprite::create(sheet, rects[i], Pivot{}, 100, sheet->name() + "_" + std::to_string(i));
    if (!quarters[static_cast<size_t>(i)]) return false;
  }
  // Assigned only after all four quarters exist, so a failed cut leaves mSprites as it was.
  mSprites = quarters;
  return true;
}

void LoadAdsInApp_ZoneB::setImage() {
  if (!mSprites) return;
  if (indexGame < 0 || indexGame >= 4) return;
  AppInAppGetter::PushGame_ZoneB(world(), linkID, (*mSprites)[static_cast<size_t>(indexGame)]);
  ++indexGame;
  // Each round has already raised indexGame, so the recursion ends after four pushes at most: six
  // ids stop at index 4, two ids stop at index 2.
  if (static_cast<size_t>(indexGame) < ListDatagame.size() && indexGame < 4) ParseDataGame("NONE");
}

}  // namespace ov
