// Promotion: the publisher's other apps as tiles the child may see; a tap opens the store after the
// grown-up gate.
//
// AppInAppAds: the cycling promotion tile. It shows one quarter of a 2x2 sheet of the
// publisher's apps at a time, the next one every second, and a press opens the app shown.
// Zone AC of the catalogue when isFirst is set, zone ACEnd otherwise.
//
//   1. created: the probe of "LoadAdsApp" (if any) as Connect; own renderer and collider;
//      the repeating call "ShowAds" at once, then every 1 s (game time: it stands still while
//      the quit dialog pauses the game);
//   2. every frame: offline while a picture is shown -> picture removed, collider and
//      renderBG disabled;
//   3. ShowAds(): the zone's entry; nothing more when its link is empty, there is no picture
//      or the game is offline (the step does not move). Else renderBG on, step 1 -> 2 -> 3 ->
//      4 -> 1, and by step the quarter and store id piece (ids split on ","):
//        1 bottom-left, piece 2;  2 bottom-right, piece 3;  3 top-left, piece 0;
//        4 top-right, piece 1;
//      the quarter is cut afresh from the entry's sheet texture (W, H = half its width and
//      height, rounded down; pivot at the centre, 100 pixels per unit; named after the sheet
//      and the quarter, "zone_ac_bottom_left"); collider on;
//   4. a press over the collider opens the store page of linkConnect (openStorePage: id check
//      and grown-up gate). No time-scale test.
//
// Choices of this class: a missing piece (fewer than four ids) shows its quarter with an empty
// linkConnect, so a press there opens nothing (store link log line); a sheet under 2 pixels a
// side has no quarters and counts as no picture. Without "LoadAdsApp" it is never online.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace ov {

class BoxCollider2D;
class SpriteRenderer;
class TestConnect;

class AppInAppAds : public Behaviour {
 public:
  Handle<SpriteRenderer> renderBG;  // frame behind the tile, may be empty
  std::string linkConnect;          // store id of the quarter shown
  bool isFirst = true;              // zone AC; clear: zone ACEnd
  int numberToshow = 0;             // quarter step shown, 1..4; 0 before the first

  static void describe(Describe<AppInAppAds>& d);

  void onCreate() override;
  void onUpdate() override;
  void onPress() override;

 private:
  void ShowAds();
  void LoadRepeat();
  bool online() const;

  Handle<SpriteRenderer> render;  // own renderer
  Handle<BoxCollider2D> myColl;   // own collider
  Handle<TestConnect> Connect;    // the probe of "LoadAdsApp"
};

}  // namespace ov
