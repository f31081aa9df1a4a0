/*
 * Contacts pluck hairs and arm a flag; the frame update watches for the last hair to go, then runs
 * the finish, which reaches the next item through a delayed call by name.
 */
#include "game/hair/clear_longmayroi.h"

#include "engine/physics/collider.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/tools/active_to_play.h"
#include "game/tools/drap_item.h"

namespace ov {

void ClearLongmayroi::describe(Describe<ClearLongmayroi>& d) {
  d.field("effLongmayroi", &ClearLongmayroi::effLongmayroi);
  d.field("NextItem", &ClearLongmayroi::NextItem);
  d.field("Parent", &ClearLongmayroi::Parent);
  d.field("Particles", &ClearLongmayroi::Particles);
  d.field("EnableCheck", &ClearLongmayroi::EnableCheck);
  d.method("Next", &ClearLongmayroi::Next);
}

void ClearLongmayroi::onContactBegin(Collider& other) {
  GameObject& hair = other.gameObject();
  if (hair.name() != kHair) return;
  EnableCheck = true;
  // Reads the hair's position, so this stays ahead of the destroy.
  spawnEffect(world(), effLongmayroi.get(), hair.position());
  world().destroy(hair);
}

void ClearLongmayroi::onUpdate() {
  World& w = world();
  // The flag is tested before the search by name, so the world is searched only while armed. With
  // three hairs, the first two plucks leave one to find and the flag stays set.
  if (paused(w) || !EnableCheck || w.find(kHair)) return;
  playStepDone(w);
  // Without this the finish would repeat on the next frame, since there is still no hair to find.
  EnableCheck = false;
  spawnEffect(w, Particles.get());
  sendToolHome(Parent.get());
  invoke("Next", kNextDelay);
}

void ClearLongmayroi::Next() {
  if (ActiveToPlay* next = NextItem.get()) next->Active();
}

}  // namespace ov
