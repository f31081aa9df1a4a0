/*
 * Contacts remove brow hairs and leave spaced sparkles, while the frame update and the pointer
 * release are two ways into the same finish. Creat is shared by the contact handler, which sets
 * it, and the delayed ActiveCreat, which clears it.
 */
#include "game/hair/creat_eff_longmay.h"

#include "engine/physics/collider.h"
#include "game/common/moves.h"
#include "game/common/mute.h"
#include "game/tools/active_to_play.h"

namespace ov {

void CreatEffLongmay::describe(Describe<CreatEffLongmay>& d) {
  d.field("effParticles", &CreatEffLongmay::effParticles);
  d.field("NextItem", &CreatEffLongmay::NextItem);
  d.field("eff", &CreatEffLongmay::eff);
  d.field("Parent", &CreatEffLongmay::Parent);
  d.field("Creat", &CreatEffLongmay::Creat);
  d.method("ActiveCreat", &CreatEffLongmay::ActiveCreat);
}

void CreatEffLongmay::onContactBegin(Collider& other) {
  if (paused(world()) || other.gameObject().name() != kHair) return;
  world().destroy(other.gameObject());
}

void CreatEffLongmay::onContactStay(Collider& other) {
  // At 0.02 s a step, about 50 contact steps fall within one pause, and only the first gets past
  // the Creat test.
  if (paused(world()) || Creat || other.gameObject().tag() != kBrow) return;
  Creat = true;
  invoke("ActiveCreat", kSparklePause);
  spawnEffect(world(), effParticles.get(), gameObject().position());
}

void CreatEffLongmay::onUpdate() {
  if (paused(world()) || world().find(kHair)) return;
  finish(true);
}

void CreatEffLongmay::onRelease() {
  // The frame update may already have finished the step; the destroyed test keeps a release after
  // that from sending the tool home and waking NextItem a second time.
  if (paused(world()) || gameObject().destroyed()) return;
  auto* own = gameObject().getComponent<Collider>();
  if (own && own->enabled()) finish(false);
}

void CreatEffLongmay::ActiveCreat() {
  Creat = false;
}

void CreatEffLongmay::finish(bool withSound) {
  World& w = world();
  if (withSound) playStepDone(w);
  sendToolHome(Parent.get());
  spawnEffect(w, eff.get());
  if (ActiveToPlay* next = NextItem.get()) next->Active();
  // Comes last because this object holds the Parent, eff and NextItem used above.
  w.destroy(gameObject());
}

}  // namespace ov
