/*
 * Turns a click into a scene change by way of a message: onClick sends the name held in
 * MethodCallback back to the button's own object, and the methods registered in describe answer
 * it. The numbered level methods all funnel into playLevel, which writes its settings before it
 * asks for a scene, because the level router behind the loading screen works from the stored
 * "Scene".
 */
#include "game/scenes/button_control.h"

#include "game/ads/my_ads_manager.h"
#include "game/audio/sound.h"
#include "game/common/mute.h"

namespace ov {

void ButtonControl::describe(Describe<ButtonControl>& d) {
  d.field("MethodCallback", &ButtonControl::MethodCallback);
  d.field("DialogExit", &ButtonControl::DialogExit);
  d.method("Home", &ButtonControl::Home);
  d.method("Play", &ButtonControl::Play);
  d.method("PlayGame0", &ButtonControl::PlayGame0);
  d.method("PlayGame1", &ButtonControl::PlayGame1);
  d.method("PlayGame2", &ButtonControl::PlayGame2);
  d.method("PlayGame3", &ButtonControl::PlayGame3);
  d.method("PlayGame4", &ButtonControl::PlayGame4);
  d.method("PlayGame5", &ButtonControl::PlayGame5);
  d.method("PlayGame6", &ButtonControl::PlayGame6);
  d.method("PlayGame7", &ButtonControl::PlayGame7);
  d.method("PlayGame8", &ButtonControl::PlayGame8);
  d.method("PlayGame1b", &ButtonControl::PlayGame1b);
  d.method("ReplayGame4", &ButtonControl::ReplayGame4);
  d.method("MoreGame", &ButtonControl::MoreGame);
  d.method("QuitGame", &ButtonControl::QuitGame);
  d.method("CloseDialogExit", &ButtonControl::CloseDialogExit);
  d.method("HideBanner", &ButtonControl::HideBanner);
}

void ButtonControl::onClick() {
  Sound::click(world());
  world().sendMessage(gameObject(), MethodCallback, {}, true);
}

void ButtonControl::onPointerExit() {
  // The scale is set to exactly 1, not to a remembered value, so a button laid out at another size
  // would change size here.
  gameObject().setLocalScale({1, 1, 1});
}

void ButtonControl::Home() {
  if (!paused(world())) world().loadScene("Home");
}

void ButtonControl::Play() {
  if (!paused(world())) world().loadScene("SelectScreen");
}

// With level 3 and a show counter of 3, the test 3 > 3 fails, so "Scene" becomes 3 and "Loading"
// opens; at 4, "Play3" opens directly and "Scene" keeps its earlier value.
void ButtonControl::playLevel(int level) {
  World& w = world();
  // Returning before the first write keeps a tap during a pause from unlocking the level.
  if (paused(w)) return;
  const std::string n = std::to_string(level);
  w.settings().setInt("UnlockLevel" + n, 1);
  if (MyAdsManager::GetNumAdsShow(w) > 3) {
    w.loadScene("Play" + n);
    return;
  }
  w.settings().setInt("Scene", level);
  w.loadScene("Loading");
}

void ButtonControl::PlayGame0() {
  playLevel(0);
}
void ButtonControl::PlayGame1() {
  playLevel(1);
}
void ButtonControl::PlayGame2() {
  playLevel(2);
}
void ButtonControl::PlayGame3() {
  playLevel(3);
}
void ButtonControl::PlayGame4() {
  playLevel(4);
}
void ButtonControl::PlayGame5() {
  playLevel(5);
}
void ButtonControl::PlayGame6() {
  playLevel(6);
}
void ButtonControl::PlayGame7() {
  playLevel(7);
}
void ButtonControl::PlayGame8() {
  playLevel(8);
}

void ButtonControl::PlayGame1b() {
  if (!paused(world())) world().loadScene("Play1b");
}

// Has no pause test and writes no settings, unlike the level buttons.
void ButtonControl::ReplayGame4() {
  world().loadScene("Play4");
}

void ButtonControl::MoreGame() {
  MyAdsManager::ShowMoreGame(world());
}

void ButtonControl::QuitGame() {
  world().time().timeScale = 1;
  world().device().quit();
}

void ButtonControl::CloseDialogExit() {
  world().log("close exit");
  // The time scale is restored only when the handle still leads to a dialog.
  if (GameObject* d = DialogExit.get()) {
    world().time().timeScale = 1;
    d->setActive(false);
  }
}

void ButtonControl::HideBanner() {}

}  // namespace ov
