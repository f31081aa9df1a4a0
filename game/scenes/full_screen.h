// FullScreen: on the camera object "Main Camera" of a scene. It fixes the view, sets the banner
// for the scene and owns the back key.
//
// Before its first frame:
//   0. DialogQuit empty and dialogPrefab set: the prefab (the quit dialog, inactive) is copied
//      into the scene and becomes DialogQuit, so a scene file needs no copy of the dialog;
//   1. the camera of "Main Camera" gets the aspect 0.6 (width over height);
//   2. every UIHitTester of the scene is collected into `gr`. This engine's pointer dispatch
//      already gives a touch to the topmost collider in drawing order, UI or not, so a
//      collider in front of the UI takes the touch without a setting on the hit testers;
//   3. EnableBanner set: the banner is shown, else hidden (MyAdsManager).
// Every frame in which the back key went down, the first rule that matches acts, so the key
// closes what lies on top:
//   0. an open grown-up gate (ParentalGate) is cancelled;
//   0a. else a full-screen advert on screen is closed (MyAdsManager::CloseInterStitialOnBack),
//      and nothing else happens: the game under it goes on at its own time scale;
//   1. else an active "TermOfUse2" is closed (TermOfUse.ClosePopup);
//   2. else an active "TermOfUse1" is closed;
//   3. else an active "xmlTems" is deactivated;
//   3a. else an active privacy popup "Privacy" is deactivated (as PrivacyManager's close
//      button does);
//   4. else, with DialogQuit set, showQuitDialog().
// Every platform (desktop, browser, headless) delivers its back key (Escape, the phone's back
// button) as InputState::backDown, so they all follow these rules.
// showQuitDialog() toggles the dialog: open (active in the hierarchy) -> audio pause off, time
// scale 1, banner shown when EnableBanner, dialog deactivated; closed -> audio pause on, time
// scale 0, banner hidden when EnableBanner, dialog activated. No time-scale test: the key also
// closes the dialog that paused the game.
//
// Choices of this class: step 0 and rules 0, 0a and 3a are ours. The gate is a modal check of
// its own. The advert comes next because on a phone the back key closes it before the app
// sees the key. The privacy popup comes after the terms popups because they are drawn over it
// (the info button opens "TermOfUse2" on top of it), so the key still closes the top one first.
// EnableBanner is read at every toggle, so a scene that cleared it leaves the banner alone
// around the dialog.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace ov {

class UIHitTester;

class FullScreen : public Behaviour {
 public:
  Handle<GameObject> DialogQuit;  // this scene's quit dialog, may be empty
  bool EnableBanner = false;      // the scene shows the banner and hides it around the dialog
  std::shared_ptr<Prefab> dialogPrefab;  // the quit dialog to copy when DialogQuit is empty
  std::vector<Handle<UIHitTester>> gr;   // the scene's UI hit testers, collected at start

  static void describe(Describe<FullScreen>& d);
  // The FullScreen on "Main Camera", or nullptr.
  static FullScreen* Of(World& world);

  void onStart() override;
  void onUpdate() override;
  void showQuitDialog();
};

// The pause of the quit dialog: time scale 0 and the global audio pause on; `off` reverses
// both.
void setGamePaused(World& world, bool on);

}  // namespace ov
