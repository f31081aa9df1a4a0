/*
 * Each step of contact takes a little alpha off the target hair until a threshold hands over to
 * finish, which removes the hair and schedules the group switch by name. Progress lives in the
 * sprite's own alpha, so no counter is kept.
 */
#include "game/hair/clear_tocroi.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/tools/drap_item.h"

namespace ov {

void ClearTocroi::describe(Describe<ClearTocroi>& d) {
  d.field("Target", &ClearTocroi::Target);
  d.field("eff", &ClearTocroi::eff);
  d.field("CurrentGR", &ClearTocroi::CurrentGR);
  d.field("NextGr", &ClearTocroi::NextGr);
  d.method("Next", &ClearTocroi::Next);
}

void ClearTocroi::onContactStay(Collider& other) {
  // Compares collider addresses, so another collider on the same hair object does not count, and
  // an empty Target matches nothing.
  if (paused(world()) || &other != Target.get()) return;
  GameObject& hair = other.gameObject();
  if (auto* animator = hair.getComponent<Animator>()) animator->setInteger("state", 1);
  auto* sprite = hair.getComponent<SpriteRenderer>();
  if (!sprite) return;
  sprite->color.a -= kFade;
  // A hair that starts at alpha 0.5 needs about 100 steps: (0.5 - 0.3) / 0.002.
  if (sprite->color.a <= kGone) finish(hair);
}

void ClearTocroi::finish(GameObject& hair) {
  World& w = world();
  playStepDone(w);
  w.destroy(hair);
  spawnEffect(w, eff.get());
  sendToolHome(gameObject().getComponent<DrapItem>());
  invoke("Next", kNextDelay);
}

void ClearTocroi::Next() {
  switchGroup(CurrentGR.get(), NextGr.get());
}

}  // namespace ov
