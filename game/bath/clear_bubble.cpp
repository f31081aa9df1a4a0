/*
 * Turns contacts with tagged bubbles into wash requests and watches for the moment none is left.
 * The contact callbacks set flags, here or on the bubble's SoapDestroy, which does the shrinking
 * in its own frame. onUpdate decides when the step is over and hands the change of group to
 * NextGroup through a delayed call by name.
 */
#include "game/bath/clear_bubble.h"

#include <string>

#include "engine/physics/collider.h"
#include "game/bath/soap_destroy.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/tools/drap_item.h"

namespace ov {

namespace {
const std::string kBubbleTag = "bubbleTag";
constexpr float kNextGroupDelay = 1.1f;

// The washing request of the bubble behind `other`, or nullptr when it is no bubble or is
// already being destroyed (its components are gone).
SoapDestroy* bubbleOf(Collider& other) {
  GameObject& o = other.gameObject();
  return o.tag() == kBubbleTag ? o.getComponent<SoapDestroy>() : nullptr;
}
}  // namespace

void ClearBubble::describe(Describe<ClearBubble>& d) {
  d.field("CurrentGr", &ClearBubble::CurrentGr);
  d.field("NextGr", &ClearBubble::NextGr);
  d.field("eff", &ClearBubble::eff);
  d.field("TransformEff", &ClearBubble::TransformEff);
  d.field("Parent", &ClearBubble::Parent);
  d.field("Gr_watereff", &ClearBubble::Gr_watereff);
  d.field("Check", &ClearBubble::Check);
  d.method("NextGroup", &ClearBubble::NextGroup);
}

void ClearBubble::onContactStay(Collider& other) {
  if (other.gameObject().tag() != kBubbleTag) return;
  Check = true;
  if (SoapDestroy* bubble = bubbleOf(other)) bubble->IsDestroy = true;
}

void ClearBubble::onContactEnd(Collider& other) {
  GameObject& o = other.gameObject();
  if (o.tag() != kBubbleTag) return;
  if (SoapDestroy* bubble = bubbleOf(other)) {
    // A null request alone could also mean a bubble without a SoapDestroy, so destroyed() is
    // tested as well before the finish is armed.
    bubble->IsDestroy = false;
  } else if (o.destroyed() && !finished_) {
    washedAway_ = true;  // gone while under the area
  }
}

void ClearBubble::onUpdate() {
  World& w = world();
  // The tag lookup stands last, so frames in which no bubble has been touched skip it.
  if (paused(w) || finished_ || !(Check || washedAway_) || w.findWithTag(kBubbleTag)) return;
  finished_ = true;
  playStepDone(w);
  Check = washedAway_ = false;
  if (GameObject* at = TransformEff.get()) spawnEffect(w, eff.get(), at->position());
  sendToolHome(Parent.get());
  if (GameObject* water = Gr_watereff.get()) water->setActive(true);
  invoke("NextGroup", kNextGroupDelay);
}

void ClearBubble::NextGroup() {
  if (DrapItem* shower = Parent.get()) shower->StopMove();
  if (GameObject* next = NextGr.get()) next->setActive(true);
  // The next group is passed as nullptr because it was activated just above; the slide is all that
  // is left to do.
  switchGroup(CurrentGr.get(), nullptr);  // the finished group slides away after
}

}  // namespace ov
