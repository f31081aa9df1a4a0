/*
 * Reads the parent's collider once at start; a missing parent or collider counts as locked, and
 * without a parent the badge simply stays visible.
 */
#include "game/scenes/lock_badge.h"

#include "engine/physics/collider.h"

namespace ov {

void LockBadge::describe(Describe<LockBadge>& d) {
  d.field("hideButton", &LockBadge::hideButton);
}

void LockBadge::onStart() {
  GameObject* button = gameObject().parent();
  Collider* c = button ? button->getComponent<Collider>() : nullptr;
  const bool open = c && c->enabled();
  if (open)
    gameObject().setActive(false);
  else if (hideButton && button)
    button->setActive(false);
}

}  // namespace ov
