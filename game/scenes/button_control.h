// Scene flow: the menus the child taps through, the level buttons, the loading screen and the quit
// dialog.
//
// ButtonControl: a navigation button. A click plays the click sound through "BG" and sends
// the message named by MethodCallback to the button's own object (a receiver is required);
// the operations below answer it. "Paused" (time scale 0) stops the scene-changing ones.
//
// PlayGame0 and PlayGame8 are ours, made like PlayGame1 ... PlayGame7 so that every level of
// the router is reached by taps: the first button of the selection opens Play0 (the
// gentlest level, always open), and Play7's end opens Play8 (the finale). They store
// "UnlockLevel0" / "UnlockLevel8" and "Scene" 0 / 8 exactly as the others store theirs.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace ov {

class ButtonControl : public Behaviour {
 public:
  std::string MethodCallback;     // the operation a click runs
  Handle<GameObject> DialogExit;  // what CloseDialogExit closes, may be empty

  static void describe(Describe<ButtonControl>& d);

  void onClick() override;
  void onPointerExit() override;

  void Home();
  void Play();
  void PlayGame0();
  void PlayGame1();
  void PlayGame2();
  void PlayGame3();
  void PlayGame4();
  void PlayGame5();
  void PlayGame6();
  void PlayGame7();
  void PlayGame8();
  void PlayGame1b();
  void ReplayGame4();
  void MoreGame();
  void QuitGame();
  void CloseDialogExit();
  void HideBanner();

 private:
  // The level-button operation of `level`: unlock key, then the level at once when the show
  // counter is above 3, else "Scene" and the loading screen.
  void playLevel(int level);
};

}  // namespace ov
