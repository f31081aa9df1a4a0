/*
 * Joins store ids and a sheet address into one text item, splits it back, downloads the sheet and
 * pushes a link with its picture into the catalogue state that AppInAppGetter keeps. Zone AC and
 * zone ACEnd take the same path with separate members: the hand-off stores the list, sizes the
 * zone and only then starts the fetch. The rest happens in the download callback, which pushes an
 * entry on failure as well as on success.
 */
#include "game/promotion/load_ads_in_app.h"

#include "engine/core/log_text.h"
#include "engine/render/sprite.h"
#include "game/policy/record_text.h"
#include "game/promotion/app_in_app_getter.h"
#include "game/promotion/picture_download.h"
#include "game/promotion/store_link.h"

namespace ov {

void LoadAdsInApp::describe(Describe<LoadAdsInApp>& d) {
  d.method("ParseDataGame", &LoadAdsInApp::ParseDataGame);
  d.method("ParseDataGameEnd", &LoadAdsInApp::ParseDataGameEnd);
  d.method("LogCatalogue", &LoadAdsInApp::LogCatalogue);
}

void LoadAdsInApp::LogCatalogue() {
  auto zone = [this](const char* name, const std::vector<GameEntry>& slots, int length) {
    std::string line = std::string("catalogue zone ") + name + ": ";
    // The length, not the slot vector, decides what counts as unsized, so a zone nobody has fed
    // prints one short line and its slots are not visited.
    if (length == 0) {
      world().log(line + "unsized");
      return;
    }
    line += std::to_string(length) + " slots:";
    for (size_t i = 0; i < slots.size(); ++i) {
      line += i ? ", " : " ";
      const GameEntry& e = slots[i];
      // A slot is null until something is pushed into it. This test has to come before the GetLink
      // and GetImage calls below.
      if (!e) {
        line += "<empty>";
        continue;
      }
      line += logText(e->GetLink()) + " [" +
              (e->GetImage() ? e->GetImage()->name() : "no picture") + "]";
    }
    world().log(line);
  };
  AppInAppGetter::RunState& s = AppInAppGetter::state(world());
  zone("AC", s.games_zoneAC, s.LengthZoneAC);
  zone("ACEnd", s.games_zoneACEnd, s.LengthZoneACEnd);
  zone("B", s.games_zoneB, s.LengthZoneB);
}

LoadAdsInApp* LoadAdsInApp::Of(World& world) {
  GameObject* o = world.find("LoadAdsApp");
  return o ? o->getComponent<LoadAdsInApp>() : nullptr;
}

void LoadAdsInApp::onCreate() {
  gameObject().setSurvivesLoads(true);
}

bool LoadAdsInApp::splitItem(const std::string& item, std::string& ids, std::string& sheet) {
  // Pieces after the second are ignored: "a###b###c" gives ids "a" and sheet "b". parts[0] is read
  // unchecked, which relies on splitText returning at least one piece.
  std::vector<std::string> parts = splitText(item, "###");
  ids = parts[0];
  sheet = parts.size() > 1 ? parts[1] : "";
  return parts.size() > 1;
}

std::vector<std::string> LoadAdsInApp::handOffList(const std::string& ids,
                                                   const std::string& sheet) {
  // The "|" is also a separator inside the arguments: ids "a|b" with sheet "s" give "a", "b###s"
  // and "", so the length is 3 and item 0 has no sheet.
  return splitText(ids + "###" + sheet + "|", "|");
}

void LoadAdsInApp::takenFromHandOff(const std::string& ids, const std::string& sheet,
                                    std::string& takenIds, std::string& takenSheet) {
  splitItem(handOffList(ids, sheet)[0], takenIds, takenSheet);
}

void LoadAdsInApp::ParseDataServer(const std::string& gifID1, const std::string& gifimg1) {
  ListDatagame = handOffList(gifID1, gifimg1);
  AppInAppGetter::SetLengthGameZoneAC(world(), static_cast<int>(ListDatagame.size()));
  ParseDataGame();
}

void LoadAdsInApp::ParseDataGame() {
  // This method can also be called by name, so it must cope with a list that no hand-off has
  // filled yet.
  if (indexGame < 0 || static_cast<size_t>(indexGame) >= ListDatagame.size()) return;
  splitItem(ListDatagame[static_cast<size_t>(indexGame)], linkID, linkImg);
  ++indexGame;
  // Passing *this as owner ties the callback to this component's life, which the captured this
  // pointer depends on.
  downloadPicture(*this, linkImg, [this](std::shared_ptr<Texture> t, const std::string& error) {
    if (!t) {
      world().log("zone AC sheet: " + logText(error));
      AppInAppGetter::PushGame_ZoneAC(world(), "", nullptr);
      return;
    }
    // linkID is read when the download ends, not when it started, so it must still hold the text
    // of this item.
    AppInAppGetter::PushGame_ZoneAC(world(), linkID, Sprite::whole(std::move(t)));
  });
}

void LoadAdsInApp::ParseDataServerEnd(const std::string& gifID1, const std::string& gifimg1) {
  ListDatagameEnd = handOffList(gifID1, gifimg1);
  AppInAppGetter::SetLengthGameZoneACEnd(world(), static_cast<int>(ListDatagameEnd.size()));
  ParseDataGameEnd();
}

void LoadAdsInApp::ParseDataGameEnd() {
  // No index is kept here: a further call requests the same sheet again and pushes another entry.
  if (ListDatagameEnd.empty()) return;
  splitItem(ListDatagameEnd[0], linkIDEnd, linkImgEnd);
  downloadPicture(*this, linkImgEnd, [this](std::shared_ptr<Texture> t, const std::string& error) {
    if (!t) {
      world().log("zone ACEnd sheet: " + logText(error));
      AppInAppGetter::PushGame_ZoneACEnd(world(), "", nullptr);
      return;
    }
    AppInAppGetter::PushGame_ZoneACEnd(world(), linkIDEnd, Sprite::whole(std::move(t)));
  });
}

}  // namespace ov
