// LoadAdsInApp: the zone AC and zone ACEnd sheets, on the persistent object "LoadAdsApp".
// The remote control loader hands it main record items 5 and 6 (ParseDataServer) and end
// record items 0 and 1 (ParseDataServerEnd).
//
// Zone AC hand-off, ParseDataServer(ids, sheet):
//   1. ListDatagame := (ids + "###" + sheet + "|") split on "|": the joined item and an
//      empty one;
//   2. the catalogue's zone AC is sized to that length (2);
//   3. ParseDataGame(): item indexGame split on "###": part 0 -> linkID (the four store ids
//      as one text, split later by the tile), part 1 -> linkImg; indexGame += 1; the sheet
//      is requested;
//   4. when it ends: on a failure an entry with the empty link and no picture is pushed,
//      else one with linkID and the whole sheet (pivot at its centre).
// Only item 0 is ever fetched: zone AC ends with slot 0 filled and slot 1 empty.
// Zone ACEnd: the same with ListDatagameEnd, linkIDEnd, linkImgEnd; ParseDataGameEnd always
// takes item 0.
//
// Choices of this class: the object survives scene loads from its creation. A sheet address
// that is not http or https is never requested and counts as a failed download (logged);
// so does the text after a "###" inside the store id text, which takes the address's place.
// ParseDataGame past the end of its list does nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace ov {

class Texture;

class LoadAdsInApp : public Behaviour {
 public:
  static void describe(Describe<LoadAdsInApp>& d);

  // The LoadAdsInApp of the active object "LoadAdsApp", or nullptr.
  static LoadAdsInApp* Of(World& world);

  void onCreate() override;

  void ParseDataServer(const std::string& gifID1, const std::string& gifimg1);
  void ParseDataGame();
  void ParseDataServerEnd(const std::string& gifID1, const std::string& gifimg1);
  void ParseDataGameEnd();
  // Writes the catalogue to the debug log, one line a zone, for publishers and scenarios:
  // "catalogue zone B: 4 slots: id1 [zone_b_0], id2 [zone_b_1], <empty>, ..." (a picture's
  // name in brackets, "[no picture]" for a failed download, "unsized" before any feed).
  // Called by name ("LogCatalogue").
  void LogCatalogue();

  // What a hand-off gives the download: the item that ParseDataServer (or ...End) builds of
  // the store id text and the sheet address, split again on "###" as ParseDataGame splits it.
  // Shared with the publisher's checker (tools/record). A "###" inside `ids` cuts them there
  // and the text after it takes the address's place; one inside `sheet` cuts the address.
  static void takenFromHandOff(const std::string& ids, const std::string& sheet,
                               std::string& takenIds, std::string& takenSheet);

 private:
  // The hand-off list: (ids + "###" + sheet + "|") split on "|".
  static std::vector<std::string> handOffList(const std::string& ids, const std::string& sheet);
  // Splits one hand-off item into its ids and sheet address; false when it has no sheet part.
  static bool splitItem(const std::string& item, std::string& ids, std::string& sheet);

  std::string linkID;                        // store id text of the zone AC entry
  std::string linkImg;                       // zone AC sheet address
  std::vector<std::string> ListDatagame;     // items of the zone AC hand-off
  std::vector<std::string> ListDatagameEnd;  // items of the zone ACEnd hand-off
  std::string linkIDEnd;                     // store id text of the zone ACEnd entry
  std::string linkImgEnd;                    // zone ACEnd sheet address
  int indexGame = 0;                         // next item of ListDatagame to fetch
};

}  // namespace ov
