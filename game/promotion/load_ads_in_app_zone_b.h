// LoadAdsInApp_ZoneB: the zone B feed. Fetches the feed document (zone_b_feed.h for how it
// is read) and its 2x2 sheet, and pushes one zone B entry per store id with its quarter.
//
//   1. before its first frame: RequestFromServer() asks for LinkServer;
//   2. when the answer arrives: a failure stops here; else JsonData := the text, and a text
//      of 1000 characters or more stops here; else ParseDataServer(JsonData);
//   3. ParseDataServer: the document is read; a document the game drops stops here (zone B
//      stays unsized). ListDatagame := the ids; zone B is sized to their count; a root
//      without child 1 stops here (sized, nothing pushed); else ParseDataGame(sheet address);
//   4. ParseDataGame(aaa): linkID := id indexGame; "NONE" goes straight to setImage(),
//      anything else is requested as the sheet;
//   5. the sheet arrives: one log line "zone B sheet <address>: ok" or ": <reason>"; a
//      failure stops here (sized, nothing pushed); else the quarters are cut into mSprites
//      and setImage() runs;
//   6. setImage(): without mSprites nothing happens; else linkID is pushed with quarter
//      indexGame, indexGame += 1, and while indexGame is below both the id count and 4,
//      ParseDataGame("NONE") takes the next id (no new download).
// One download serves every id: id i gets quarter i; ids past the fourth get no entry.
//
// Quarters, in the sheet's pixel coordinates (origin lower-left, y up), W = width / 2 and
// H = height / 2 rounded down: 0 top-left (0, H), 1 top-right (W, H), 2 bottom-left (0, 0),
// 3 bottom-right (W, 0), each W x H, pivot at its centre, 100 pixels per unit, named
// "<sheet>_0" ... "<sheet>_3". An odd side leaves its last column or row out of every quarter.
//
// Choices of this class: the object survives scene loads from its creation; an empty
// LinkServer takes the config setting "publisher.zoneBFeedUrl". Every reason the feed is
// dropped is logged ("zone B feed: ..."), and so is an address that is not http or https
// (never requested). A sheet narrower or lower than 2 pixels has empty quarters: it is
// refused like a failed download. The quarters share the sheet's texture.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace ov {

class Sprite;

class LoadAdsInApp_ZoneB : public Behaviour {
 public:
  std::string LinkServer;  // the feed document's address; empty: config publisher.zoneBFeedUrl

  static void describe(Describe<LoadAdsInApp_ZoneB>& d);

  void onCreate() override;
  void onStart() override;

  void RequestFromServer();
  void ParseDataGame(const std::string& aaa);

 private:
  void ParseDataServer(const std::string& data);
  void setImage();
  // Cuts the four quarters of the sheet into mSprites; false when a quarter would be empty.
  bool cutSheet(const std::shared_ptr<class Texture>& sheet);

  std::string JsonData;                                            // the feed document as received
  std::optional<std::array<std::shared_ptr<Sprite>, 4>> mSprites;  // the quarters, once cut
  std::string linkID;                                              // the id being pushed
  std::vector<std::string> ListDatagame;                           // the zone B store ids
  int indexGame = 0;                                               // the next id to push
};

}  // namespace ov
