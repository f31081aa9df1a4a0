/*
 * Shrinks a bubble by one step per requested frame and destroys it at the limit.
 */
#include "game/bath/soap_destroy.h"

#include "game/common/mute.h"

namespace ov {

void SoapDestroy::describe(Describe<SoapDestroy>& d) {
  d.field("IsDestroy", &SoapDestroy::IsDestroy);
}

void SoapDestroy::onUpdate() {
  World& w = world();
  if (paused(w) || !IsDestroy) return;
  IsDestroy = false;
  GameObject& bubble = gameObject();
  const Vec3 s = bubble.localScale();
  const float x = s.x - kShrink, y = s.y - kShrink;
  bubble.setLocalScale({x, y, 1});
  // The x scale alone decides; a bubble that is smaller in y lasts no less.
  if (x <= kVanish) w.destroy(bubble);
}

}  // namespace ov
