/*
 * Decides whether a level button can be clicked and passes the button animation along from one
 * button to the next. The collider's enabled state doubles as the unlocked mark: onCreate sets it
 * from the settings, and FinishAnimation reads it on the next button.
 */
#include "game/scenes/check_active.h"

#include "engine/physics/collider.h"
#include "game/common/mute.h"

namespace ov {

void CheckActive::describe(Describe<CheckActive>& d) {
  d.field("level", &CheckActive::level);
  d.field("ani_BT1", &CheckActive::ani_BT1);
  d.field("ani_BTNext", &CheckActive::ani_BTNext);
  d.method("FinishAnimation", &CheckActive::FinishAnimation);
}

void CheckActive::onCreate() {
  const int stored = world().settings().getInt("UnlockLevel" + std::to_string(level));
  if (stored == 1 || level == 1)
    if (auto* c = gameObject().getComponent<Collider>()) c->setEnabled(true);
}

void CheckActive::FinishAnimation() {
  if (paused(world())) return;
  if (auto* own = gameObject().getComponent<Animator>()) own->setInteger("state", 1);
  Animator* next = ani_BTNext.get();
  // A missing next button, as after a last level, counts as locked and takes the "reload" branch.
  Collider* nextCollider = next ? next->gameObject().getComponent<Collider>() : nullptr;
  if (nextCollider && nextCollider->enabled()) {
    world().log("next");
    next->setEnabled(true);
    next->setInteger("state", 0);
  } else {
    world().log("reload");
    if (Animator* a = ani_BT1.get()) a->setInteger("state", 0);
  }
}

}  // namespace ov
