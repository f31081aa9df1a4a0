/*
 * Adds up contact time with one area and, past a threshold, finishes the step and hands over to
 * the next tool or to the success screen. The contact handler does all the timing, and ShowEff
 * separates counting from finished. The hand-over runs from a delayed call, so this object has to
 * live until then.
 */
#include "game/steam/xonghoi.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/steps/control1.h"
#include "game/tools/active_to_play.h"
#include "game/tools/drap_item.h"

namespace ov {

namespace {
constexpr float kSteamSeconds = 4;
constexpr float kNextDelay = 1;
}  // namespace

void Xonghoi::describe(Describe<Xonghoi>& d) {
  d.field("Target", &Xonghoi::Target);
  d.field("Parent", &Xonghoi::Parent);
  d.field("eff", &Xonghoi::eff);
  d.field("NextItem", &Xonghoi::NextItem);
  d.field("effWater", &Xonghoi::effWater);
  d.field("control", &Xonghoi::control);
  d.field("timeTmp", &Xonghoi::timeTmp);
  d.field("ShowEff", &Xonghoi::ShowEff);
  d.method("Next", &Xonghoi::Next);
}

void Xonghoi::onContactStay(Collider& other) {
  World& w = world();
  if (paused(w) || &other != Target.get()) return;
  timeTmp += w.time().delta;
  // With a step of 0.02 s this passes after about 200 contacts. timeTmp stays above the limit
  // afterwards, so ShowEff alone stops a repeat.
  if (timeTmp < kSteamSeconds || ShowEff) return;
  playStepDone(w);
  ShowEff = true;
  sendToolHome(Parent.get());
  invoke("Next", kNextDelay);
  spawnEffect(w, eff.get());
  if (GameObject* water = effWater.get()) water->setActive(true);
}

void Xonghoi::Next() {
  if (ActiveToPlay* next = NextItem.get()) {
    next->Active();
    // Set after Active(), so this 1 replaces a StateAction written there.
    if (auto* a = next->gameObject().getComponent<Animator>()) a->setInteger("state", 1);
  } else if (Control1* c = control.get()) {
    c->SuccessScreen();
  }
  world().destroy(gameObject());
}

}  // namespace ov
