/*
 * Drives the cucumber slice from the pointer to the two eyes and ends the step once both are
 * covered. The slice's own collider doubles as its awake state: onUpdate and onRelease do nothing
 * while it is off, and cover, FinishItem and onRelease switch it off. A contact runs cover, which
 * sets an eye's flag, then FinishItem, which reads both flags to choose between waiting for
 * another slice and the delayed NextGroup.
 */
#include "game/cucumber/duachuot.h"

#include "engine/input/pointer.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/moves.h"
#include "game/common/mute.h"

namespace ov {

namespace {
constexpr float kNextGroupDelay = 3;

void setActive(const Handle<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void Duachuot::describe(Describe<Duachuot>& d) {
  d.field("HelpBegin", &Duachuot::HelpBegin);
  d.field("HelpEnd1", &Duachuot::HelpEnd1);
  d.field("HelpEnd2", &Duachuot::HelpEnd2);
  d.field("Target1", &Duachuot::Target1);
  d.field("Target2", &Duachuot::Target2);
  d.field("FinishAction1", &Duachuot::FinishAction1);
  d.field("FinishAction2", &Duachuot::FinishAction2);
  d.field("firework", &Duachuot::firework);
  d.field("CurrentGr", &Duachuot::CurrentGr);
  d.field("NextGr", &Duachuot::NextGr);
  d.field("box", &Duachuot::box);
  d.method("FinishItem", &Duachuot::FinishItem);
  d.method("NextGroup", &Duachuot::NextGroup);
}

Collider* Duachuot::collider() const {
  return gameObject().getComponent<Collider>();
}

// No separate flag exists, so anything that enables or disables the collider also wakes or sleeps
// the slice.
bool Duachuot::awake() const {
  Collider* c = collider();
  return c && c->enabled();
}

void Duachuot::onCreate() {
  // Taken at creation, before onUpdate can move the slice; goHome relies on it.
  positionDefaultToUse = gameObject().position();
}

void Duachuot::onUpdate() {
  World& w = world();
  if (paused(w) || !awake()) return;
  const Vec3 p = worldPointer(w);
  // Tested before the move below, so it asks whether the pointer is on the slice where it stood
  // until now. A pointer outside it leaves the hints as they are, yet the slice still follows.
  if (collider()->contains(p)) {
    setActive(HelpBegin, false);
    setActive(HelpEnd1, true);
    setActive(HelpEnd2, true);
  }
  gameObject().setPosition({p.x, p.y, gameObject().position().z});
}

void Duachuot::goHome() {
  gameObject().setPosition(positionDefaultToUse);
}

void Duachuot::onRelease() {
  // After an eye has been covered the collider is already off and the slice home, so letting go
  // then changes nothing.
  if (!awake()) return;
  goHome();
  setActive(HelpEnd1, false);
  setActive(HelpEnd2, false);
  if (FinishAction1 && FinishAction2) return;
  setActive(HelpBegin, true);
  collider()->setEnabled(false);
}

// Takes the eye's flag by reference, so one routine serves both eyes. The target's collider goes
// off while its object stays, because that object's renderer now shows the slice lying there.
void Duachuot::cover(Collider& target, const Handle<GameObject>& hint, bool& done) {
  target.setEnabled(false);
  if (auto* lying = target.gameObject().getComponent<SpriteRenderer>()) lying->setEnabled(true);
  goHome();
  if (Collider* own = collider()) own->setEnabled(false);
  if (GameObject* h = hint.get()) world().destroy(*h);
  done = true;
}

void Duachuot::onContactBegin(Collider& other) {
  if (paused(world())) return;
  // Targets are matched by identity, not by name or tag, so another collider on the same object
  // does not count.
  if (&other == Target1.get())
    cover(other, HelpEnd1, FinishAction1);
  else if (&other == Target2.get())
    cover(other, HelpEnd2, FinishAction2);
  else
    return;
  // Must follow cover, which sets the flag read here. After the first eye one flag is set and
  // HelpBegin returns; after the second both are set and the finish runs.
  FinishItem();
  setActive(HelpEnd1, false);
  setActive(HelpEnd2, false);
}

void Duachuot::FinishItem() {
  World& w = world();
  if (paused(w)) return;
  if (FinishAction1 && FinishAction2) {
    // Destroys the collider component alone; its object stays, unlike the eye targets in
    // NextGroup, which go as whole objects.
    if (Collider* b = box.get()) w.destroy(*b);
    playStepDone(w);
    spawnEffect(w, firework.get());
    invoke("NextGroup", kNextGroupDelay);
    return;
  }
  setActive(HelpBegin, true);
  if (Collider* own = collider()) own->setEnabled(false);
}

void Duachuot::NextGroup() {
  World& w = world();
  if (paused(w)) return;
  if (Collider* t = Target1.get()) w.destroy(t->gameObject());
  if (Collider* t = Target2.get()) w.destroy(t->gameObject());
  switchGroup(CurrentGr.get(), NextGr.get());
  // Comes last because the handles used above are members of this behaviour.
  w.destroy(gameObject());
}

}  // namespace ov
