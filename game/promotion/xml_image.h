// XmlImage: a promotion picture (one whole downloaded picture of a publisher's app), usually
// a popup named "xmlTems" that the back key closes. isFirst picks the first picture and id of
// LoadXmlImage (mySprite, GooglePlayId), else the second (mySpriteEnd, GooglePlayIdEnd).
//
// When created, once:
//   1. LoadXmlImage and TestConnect of "LoadAdsApp";
//   2. InternetConnect() (no network forces the online flag off);
//   3. no network, offline, or no "LoadAdsApp": the own object is deactivated, nothing more;
//   4. no picture yet, or an empty id: deactivated too (a picture that arrives later is not
//      picked up by this object);
//   5. else the picture is shown on myXmlImage.
// gotoLink() (by name, from a button): with the picture and an id present, the own object is
// destroyed and the store page opened (id check, grown-up gate). DestroyXmlImage(): the own
// object is destroyed.
#pragma once

#include "engine/core/world.h"

namespace ov {

class LoadXmlImage;
class SpriteRenderer;
class TestConnect;

class XmlImage : public Behaviour {
 public:
  Handle<SpriteRenderer> myXmlImage;  // shows the picture
  bool isFirst = true;                // first picture; clear: second

  static void describe(Describe<XmlImage>& d);
  void onCreate() override;

 private:
  void gotoLink();
  void DestroyXmlImage();
  // The chosen picture's id, empty without a picture or a loader.
  std::string chosenId() const;

  Handle<TestConnect> Testconnect;    // the probe of "LoadAdsApp"
  Handle<LoadXmlImage> loadXmlImage;  // the promotion picture loader of "LoadAdsApp"
};

}  // namespace ov
