/*
 * Contacts and frames share the work: onContactStay fades marks and sets Check, while onUpdate
 * waits for the moment when no mark is left in the world. Contacts know a mark by its name and the
 * completion test knows it by its tag, so a mark needs both.
 */
#include "game/skin/chuabenh.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/skin/mark_names.h"
#include "game/tools/active_to_play.h"

namespace ov {

namespace {
constexpr float kFadePerStep = 0.03f;
constexpr float kGoneAt = 0.3f;
constexpr float kNextDelay = 1.1f;
}  // namespace

void Chuabenh::describe(Describe<Chuabenh>& d) {
  d.field("Parent", &Chuabenh::Parent);
  d.field("eff", &Chuabenh::eff);
  d.field("Helps", &Chuabenh::Helps);
  d.field("NextItem", &Chuabenh::NextItem);
  d.field("Check", &Chuabenh::Check);
  d.method("NextGr", &Chuabenh::NextGr);
}

void Chuabenh::onContactStay(Collider& other) {
  GameObject& mark = other.gameObject();
  const int i = markNumber(mark.name(), kRedMarkName);
  if (i == 0) return;
  Check = true;
  if (!fadeSprite(mark, kFadePerStep, kGoneAt)) return;
  destroyHint(world(), Helps, i);
  world().destroy(mark);
}

void Chuabenh::onUpdate() {
  World& w = world();
  if (paused(w) || !Check || w.findWithTag(kRedMarkTag)) return;
  playStepDone(w);
  spawnEffect(w, eff.get());
  sendToolHome(Parent.get());
  // Clearing Check makes the finish run once; left set, it would repeat every frame until NextGr
  // fires.
  Check = false;
  invoke("NextGr", kNextDelay);
}

void Chuabenh::NextGr() {
  if (ActiveToPlay* next = NextItem.get()) {
    next->Active();
    if (auto* a = next->gameObject().getComponent<Animator>()) a->setInteger("state", 1);
  }
  // Outside the test above, so the object goes even when NextItem is empty.
  world().destroy(gameObject());
}

}  // namespace ov
