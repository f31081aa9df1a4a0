// DialogQuit: the quit dialog (the object "DialogQuit"), opened and closed by the back key
// (FullScreen). It pauses the game while open; its buttons (PressButtonInDialogQuit) act on
// the press, so they work at time scale 0.
//
// Two layouts, set when the dialog is created and again at every enabling, from the online
// flag of that moment (TestConnect of "LoadAdsApp"):
//   online : rateButt, bg1, frames, no1, yes1 on; bg2, no2, yes2 off; img1, img2 on, then
//            img1's and img2's AppInAppAdsZoneB.ShowAds() in that order (two different zone B
//            apps); a tile with nothing to show calls disableA();
//   offline: rateButt, bg1, frames, no1, yes1 off; bg2, no2, yes2 on; the tiles that are
//            active get disableShit(), then img1 and img2 are deactivated.
// disableA(): the offline buttons and background (rateButt, bg1, frames, no1, yes1 off; bg2,
// no2, yes2 on); the tiles stay as they are.
//
// Buttons: QuitGame (audio pause off, time scale 1, quit), ContinueGame (audio pause off, time
// scale 1, banner shown when the scene's FullScreen has EnableBanner, dialog deactivated),
// MoreGame (this game's own store page, through the store id check and the grown-up gate),
// OtherGame (nothing).
//
// Choices of this class: myURL is the config "game.storeId" (default "com.Tavrenix.Ovelspire");
// without "LoadAdsApp" the dialog is offline; the probe is looked up again at an enabling
// that finds it missing (a scene created before the probe existed still goes online later).
#pragma once

#include <string>

#include "engine/core/world.h"

namespace ov {

class TestConnect;

class DialogQuit : public Behaviour {
 public:
  std::string myURL;              // the game's own store id (config "game.storeId")
  Handle<GameObject> rateButt;    // rate button (online)
  Handle<GameObject> bg1, bg2;    // background: online / offline
  Handle<GameObject> frames;      // frame of the online layout
  Handle<GameObject> no1, yes1;   // buttons of the online layout
  Handle<GameObject> no2, yes2;   // buttons of the offline layout
  Handle<GameObject> img1, img2;  // the two zone B tiles

  static void describe(Describe<DialogQuit>& d);

  // Takes the probe and applies the layout (no tiles are asked yet).
  void onCreate() override;
  // The layout of the moment, with the tiles (see above).
  void onEnable() override;

  void disableA();
  void QuitGame();
  void ContinueGame();
  void MoreGame();
  void OtherGame();

 private:
  bool online();
  void buttons(bool onlineLayout);

  Handle<TestConnect> Connect;  // the probe of "LoadAdsApp"
};

}  // namespace ov
