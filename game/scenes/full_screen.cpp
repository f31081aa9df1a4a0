/*
 * Prepares a scene once at start, then polls the back key each frame and lets the first open layer
 * consume it, with the quit dialog last. showQuitDialog decides from the dialog's own active state
 * and keeps no flag, so a dialog that was closed by one of its buttons opens again on the next
 * press.
 */
#include "game/scenes/full_screen.h"

#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/core/scene_loader.h"
#include "engine/input/ui_hit_tester.h"
#include "game/ads/my_ads_manager.h"
#include "game/policy/parental_gate.h"
#include "game/policy/term_of_use.h"

namespace ov {

// A world without an audio system still has its time scale changed. Resuming sets 1, not the scale
// in force before the pause.
void setGamePaused(World& world, bool on) {
  if (auto* audio = AudioSystem::of(world)) audio->setPaused(on);
  world.time().timeScale = on ? 0.0f : 1.0f;
}

void FullScreen::describe(Describe<FullScreen>& d) {
  d.field("DialogQuit", &FullScreen::DialogQuit);
  d.field("EnableBanner", &FullScreen::EnableBanner);
  d.field("dialogPrefab", &FullScreen::dialogPrefab);
  d.method("showQuitDialog", &FullScreen::showQuitDialog);
}

FullScreen* FullScreen::Of(World& world) {
  GameObject* cam = world.find("Main Camera");
  return cam ? cam->getComponent<FullScreen>() : nullptr;
}

void FullScreen::onStart() {
  World& w = world();
  if (!DialogQuit.get() && dialogPrefab)
    if (GameObject* d = w.instantiate(*dialogPrefab)) DialogQuit = d->handle();
  if (GameObject* cam = w.find("Main Camera"))
    if (auto* c = cam->getComponent<Camera>()) c->aspect = 0.6f;
  // The handles are gathered once, so hit testers added to the scene later are not in the list.
  gr.clear();
  for (GameObject* o : w.objects())
    for (auto* h : o->getComponents<UIHitTester>()) gr.push_back(h->handle<UIHitTester>());
  if (EnableBanner)
    MyAdsManager::ShowBanner(w);
  else
    MyAdsManager::HideBanner(w);
}

void FullScreen::onUpdate() {
  World& w = world();
  if (!w.input().backDown) return;
  if (auto* gate = ParentalGate::Of(w)) {
    gate->Cancel();
    return;
  }
  if (MyAdsManager::CloseInterStitialOnBack(w)) return;
  // The list order is the priority: with both popups up, one press closes "TermOfUse2" and the
  // next one "TermOfUse1".
  for (const char* name : {"TermOfUse2", "TermOfUse1"})
    if (GameObject* p = w.find(name)) {
      if (auto* t = p->getComponent<TermOfUse>())
        t->ClosePopup();
      else
        p->setActive(false);
      return;
    }
  for (const char* name : {"xmlTems", "Privacy"})
    if (GameObject* p = w.find(name)) {
      p->setActive(false);
      return;
    }
  if (DialogQuit.get()) showQuitDialog();
}

void FullScreen::showQuitDialog() {
  World& w = world();
  GameObject* dialog = DialogQuit.get();
  if (!dialog) return;
  if (dialog->activeInHierarchy()) {
    setGamePaused(w, false);
    if (EnableBanner) MyAdsManager::ShowBanner(w);
    dialog->setActive(false);
  } else {
    setGamePaused(w, true);
    if (EnableBanner) MyAdsManager::HideBanner(w);
    dialog->setActive(true);
  }
}

}  // namespace ov
