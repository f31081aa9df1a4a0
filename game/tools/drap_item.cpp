/*
 * Carries a tool through pickup, drag and return. The pointer drives the first two from the frame
 * update; the return is split between a tween that moves the tool and a delayed call that restores
 * what the pickup changed. Three members tie these together: `moving` says the finger owns the
 * position, raised_ that the sorting offset is applied, and glide_ which tween to end.
 */
#include "game/tools/drap_item.h"

#include "engine/anim/animator.h"
#include "engine/input/pointer.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/moves.h"
#include "game/common/mute.h"

namespace ov {

namespace {
constexpr float kGlideSeconds = 1;

void setActive(const Handle<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void DrapItem::describe(Describe<DrapItem>& d) {
  d.field("typeAction", &DrapItem::typeAction);
  d.field("StateAniDefault", &DrapItem::StateAniDefault);
  d.field("Help1", &DrapItem::Help1);
  d.field("Help2", &DrapItem::Help2);
  d.field("SetStateAnimationWhenDrap", &DrapItem::SetStateAnimationWhenDrap);
  d.field("StateAnimationWhenDrap", &DrapItem::StateAnimationWhenDrap);
  d.field("positionDefaultToUse", &DrapItem::positionDefaultToUse);
  d.field("layerDrap", &DrapItem::layerDrap);
  d.field("OJChild", &DrapItem::OJChild);
  d.field("Shadow", &DrapItem::Shadow);
  d.method("RestorePosition", &DrapItem::RestorePosition);
  d.method("FinishBack", &DrapItem::FinishBack);
  d.method("SetPosDefault", &DrapItem::SetPosDefault);
  d.method("StopMove", &DrapItem::StopMove);
}

Collider* DrapItem::collider() const {
  return gameObject().getComponent<Collider>();
}

SpriteRenderer* DrapItem::renderer() const {
  return gameObject().getComponent<SpriteRenderer>();
}

void DrapItem::onCreate() {
  if (auto* a = gameObject().getComponent<Animator>()) animator = a->handle<Animator>();
  positionDefault = gameObject().position();
  if (SpriteRenderer* r = renderer()) layerDefault = r->sortingOrder;
}

void DrapItem::onUpdate() {
  World& w = world();
  if (paused(w)) return;
  if (pointerWentDown(w)) {
    Collider* c = collider();
    if (c && c->contains(worldPointer(w))) pickUp();
  }
  // Coming after the pickup test, this puts the tool on the finger in the frame of the press. A
  // press and release seen in one frame still run pickup, move and return in that order.
  if (moving) {
    const Vec3 p = worldPointer(w);
    gameObject().setPosition({p.x, p.y, gameObject().position().z});
  }
  if (pointerWentUp(w) && moving) {
    moving = false;
    RestorePosition();
  }
}

void DrapItem::pickUp() {
  setActive(Help1, false);
  setActive(Help2, true);
  playClick(world());
  if (SetStateAnimationWhenDrap)
    if (Animator* a = animator.get()) a->setInteger("state", StateAnimationWhenDrap);
  // Other types stop here with hints, click and animation done; since `moving` stays false, no
  // release will start a return for them.
  if (typeAction != TypeAction::Drap) return;
  setActive(Shadow, false);
  moving = true;
  // Otherwise the tween and the pointer would both write the position during the drag.
  if (glide_) world().tweens().kill(glide_);
  glide_ = 0;
  raiseLayer();
}

void DrapItem::raiseLayer() {
  // A second pickup before BackupLayer has run would add the offset twice: with order 3 and
  // layerDrap 10, 13 would become 23.
  if (raised_) return;
  raised_ = true;
  if (SpriteRenderer* r = renderer()) r->sortingOrder += layerDrap;
  for (auto& child : OJChild)
    if (GameObject* o = child.get())
      if (auto* r = o->getComponent<SpriteRenderer>()) r->sortingOrder += layerDrap;
}

void DrapItem::glideHome() {
  // A new glide takes over from one still under way (both end home, the newer one drives), so
  // that a pickup has only one glide to end.
  if (glide_) world().tweens().kill(glide_);
  glide_ = world().tweens().start(gameObject(), TweenProperty::LocalPosition, positionDefaultToUse,
                                  kGlideSeconds);
}

void DrapItem::RestorePosition() {
  RestorePostionToUse();
  if (Collider* c = collider()) c->setEnabled(false);
}

void DrapItem::RestorePostionToUse() {
  glideHome();
  // Timed to the length of the glide, so the hints and shadow come back as the tool arrives.
  invoke("FinishBack", kGlideSeconds);
}

void DrapItem::FinishBack() {
  if (Collider* c = collider()) c->setEnabled(true);
  // When the tool has been picked up again meanwhile, its hints, animation and raised orders
  // belong to the new drag and must stay; the release of that drag schedules another FinishBack.
  if (moving) return;
  setActive(Shadow, true);
  BackupHelp();
  BackupLayer();
}

void DrapItem::BackupHelp() {
  if (typeAction != TypeAction::Drap) return;
  setActive(Help1, true);
  setActive(Help2, false);
  if (SetStateAnimationWhenDrap)
    if (Animator* a = animator.get()) a->setInteger("state", StateAniDefault);
}

void DrapItem::BackupLayer() {
  // The tool's own order was recorded at creation and can simply be assigned. The children's were
  // not, so theirs is undone by subtraction: 5 raised to 15 goes back to 5. This needs layerDrap
  // and OJChild to stay unchanged while raised_ is set.
  if (SpriteRenderer* r = renderer()) r->sortingOrder = layerDefault;
  if (!raised_) return;
  raised_ = false;
  for (auto& child : OJChild)
    if (GameObject* o = child.get())
      if (auto* r = o->getComponent<SpriteRenderer>()) r->sortingOrder -= layerDrap;
}

void DrapItem::SetPosDefault(bool activeCollider) {
  BackupLayer();
  // Only the glide is started here, with no FinishBack, so a false activeCollider leaves the
  // collider as the caller set it.
  glideHome();
  if (activeCollider)
    if (Collider* c = collider()) c->setEnabled(true);
  setActive(Shadow, true);
}

void DrapItem::StopMove() {
  if (Collider* c = collider()) c->setEnabled(false);
  // With `moving` cleared, lifting the finger later no longer reaches RestorePosition, whose
  // FinishBack would turn the collider on again.
  moving = false;
  setActive(Help2, false);
  // A return already under way has its own FinishBack pending, which would enable the collider
  // within the next second.
  world().scheduler().cancel(*this, "FinishBack");
}

}  // namespace ov
