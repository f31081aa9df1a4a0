/*
 * Tested once at start, the parent decides: with no parent, or no collider on it, the badge stays
 * visible.
 */
#include "game/scenes/lock_badge.h"

#include "engine/physics/collider.h"

namespace ov {

void LockBadge::onStart() {
  GameObject* button = gameObject().parent();
  Collider* c = button ? button->getComponent<Collider>() : nullptr;
  if (c && c->enabled()) gameObject().setActive(false);
}

}  // namespace ov
