// LoadXmlImage: the two stand-alone promotion pictures and their store ids, on the persistent
// object "LoadAdsApp". The remote control loader (LoadRemotePolicy) hands it main record
// items 8 and 7 and end record items 3 and 2; the promotion pictures (XmlImage) read the four
// public fields.
//
//   1. ParseDataServer(address, id): GooglePlayId := id at once; the picture is requested;
//   2. when it arrives, mySprite := the whole picture (pivot at its centre, 100 pixels per
//      unit); on any failure mySprite stays null;
//   3. ParseDataServerEnd does the same with GooglePlayIdEnd and mySpriteEnd.
//
// Choices of this class: the object is made to survive scene loads when it is created; an
// address that is not http or https is skipped with a log line (picture stays null); a
// failed download is logged ("promotion picture: <reason>"). Each hand-off is made once a
// run by the record loader; a second one would start a second download whose picture
// replaces the first.
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"

namespace ov {

class Sprite;

class LoadXmlImage : public Behaviour {
 public:
  std::string GooglePlayId;             // store id of the first picture (main item 7)
  std::shared_ptr<Sprite> mySprite;     // the first picture; null until downloaded
  std::shared_ptr<Sprite> mySpriteEnd;  // the second picture (end item 3); null until then
  std::string GooglePlayIdEnd;          // store id of the second picture (end item 2)

  static void describe(Describe<LoadXmlImage>& d);

  // The LoadXmlImage of the active object "LoadAdsApp", or nullptr.
  static LoadXmlImage* Of(World& world);

  void onCreate() override;

  void ParseDataServer(const std::string& parsedImageLink, const std::string& idTogo);
  void ParseDataServerEnd(const std::string& parsedImageLink, const std::string& idTogo);
};

}  // namespace ov
