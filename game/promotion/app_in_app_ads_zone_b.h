// AppInAppAdsZoneB: a single promotion tile of the quit dialog. The dialog asks it for an app
// each time it opens online; it has no timer of its own.
//
//   1. created: the probe of "LoadAdsApp" as Connect, own renderer and collider;
//   2. ShowAds(): collider off; one zone B pick (AppInAppGetter::GetGame_ZoneB: the dialog's
//      two tiles make a pair, so they show two different apps); probe, renderer and collider
//      looked up again if missing; with a non-empty store id, online and a picture: picture
//      set, collider on, linkConnect := the id, renderer on. Otherwise disableA() on the
//      DialogQuit of "DialogQuit" (the dialog drops to its offline buttons);
//   3. disableShit(): renderer and collider off (looked up first if missing);
//   4. a press over the collider opens the store page of linkConnect (id check, grown-up
//      gate). No time-scale test: the dialog runs at time scale 0.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace ov {

class BoxCollider2D;
class SpriteRenderer;
class TestConnect;

class AppInAppAdsZoneB : public Behaviour {
 public:
  std::string linkConnect;  // store id of the app shown

  static void describe(Describe<AppInAppAdsZoneB>& d);

  void onCreate() override;
  void onPress() override;
  void ShowAds();
  void disableShit();

 private:
  void lookUp();

  Handle<SpriteRenderer> render;  // own renderer
  Handle<BoxCollider2D> myColl;   // own collider
  Handle<TestConnect> Connect;    // the probe of "LoadAdsApp"
};

}  // namespace ov
