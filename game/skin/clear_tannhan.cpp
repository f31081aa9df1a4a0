/*
 * Fades a single patch by contact until it is faint enough, then finishes within that same physics
 * step and leaves the waking of NextItem to a delayed call.
 */
#include "game/skin/clear_tannhan.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/skin/mark_names.h"
#include "game/tools/active_to_play.h"
#include "game/tools/drap_item.h"

namespace ov {

namespace {
constexpr float kFadePerStep = 0.005f;
constexpr float kGoneAt = 0.3f;
constexpr float kNextDelay = 1;
}  // namespace

void ClearTannhan::describe(Describe<ClearTannhan>& d) {
  d.field("Target", &ClearTannhan::Target);
  d.field("Parent", &ClearTannhan::Parent);
  d.field("NextItem", &ClearTannhan::NextItem);
  d.field("eff", &ClearTannhan::eff);
  d.method("Next", &ClearTannhan::Next);
}

void ClearTannhan::onContactStay(Collider& other) {
  World& w = world();
  // With Target empty the comparison never matches, as the address of a collider is never null.
  if (paused(w) || &other != Target.get()) return;
  if (!fadeSprite(other.gameObject(), kFadePerStep, kGoneAt)) return;
  playStepDone(w);
  w.destroy(other.gameObject());
  spawnEffect(w, eff.get());
  sendToolHome(Parent.get());
  invoke("Next", kNextDelay);
}

void ClearTannhan::Next() {
  ActiveToPlay* next = NextItem.get();
  if (!next) return;
  // The state is set before Active here, the reverse of the order in Chuabenh::NextGr.
  if (auto* a = next->gameObject().getComponent<Animator>()) a->setInteger("state", 1);
  next->Active();
}

}  // namespace ov
