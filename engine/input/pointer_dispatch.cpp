/*
 * Turns the frame's input state into callbacks on game objects. topmostAt walks the colliders and
 * ranks the objects of those under the point with rankOf and below; pointerEvents compares the
 * winner with the handles kept from earlier frames and passes each change to tell. Hover is
 * settled before the press and the press before the release, so a press and a release that arrive
 * in one frame can still make a click.
 */
#include "engine/input/pointer_dispatch.h"

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/ui_hit_tester.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace ov {

namespace {

// Where a collider's object stands in the drawing order.
struct Rank {
  bool drawn = false;  // has an enabled renderer of its own
  SortKey key;
  uint64_t serial = 0;
};

const SpriteRenderer* firstDrawn(const GameObject& o) {
  for (const SpriteRenderer* s : o.getComponents<SpriteRenderer>())
    if (s->enabled()) return s;
  return nullptr;
}

int defaultLayerIndex(World& world) {
  if (RenderSystem* sys = world.subsystem<RenderSystem>()) return sys->layerIndex(world, "Default");
  return 0;
}

Rank rankOf(const GameObject& o) {
  Rank r;
  r.serial = o.serial();
  if (const SpriteRenderer* s = firstDrawn(o)) {
    r.drawn = true;
    r.key = s->sortKey();
    return r;
  }
  for (const GameObject* a = o.parent(); a; a = a->parent())
    if (const SpriteRenderer* s = firstDrawn(*a)) {
      r.key = s->sortKey();
      return r;
    }
  // No ancestor is drawn either, so the object is ranked as if it had a renderer with default
  // sorting at its own depth.
  r.key = {defaultLayerIndex(o.world()), 0, o.position().z};
  return r;
}

// True when a is drawn before (below) b. On equal keys an undrawn hit area lies over the
// picture it shares them with; then the later object in scene order is on top.
bool below(const Rank& a, const Rank& b) {
  if (a.key < b.key) return true;
  if (b.key < a.key) return false;
  // A picture and the undrawn hit area that took its key differ only in drawn: below(picture,
  // area) is true and below(area, picture) is false, so the area wins whichever is met first.
  if (a.drawn != b.drawn) return a.drawn;
  return a.serial < b.serial;
}

bool fallsThrough(const GameObject& o) {
  for (const UIHitTester* h : o.getComponents<UIHitTester>())
    if (!h->blocksRaycasts && h->isActiveAndEnabled()) return true;
  return false;
}

// Index of a component in its object's list (for ties between colliders of one object).
size_t indexOf(const Component& c) {
  const GameObject& o = c.gameObject();
  for (size_t i = 0; i < o.componentCount(); ++i)
    if (o.componentAt(i) == &c) return i;
  // One past the last index, so a component that is not found loses the tie.
  return o.componentCount();
}

}  // namespace

Collider* PointerDispatch::topmostAt(World& world, Vec3 worldPoint) {
  const PhysicsWorld* physics = world.subsystem<PhysicsWorld>();
  if (!physics) return nullptr;
  Collider* best = nullptr;
  Rank bestRank;
  for (Collider* c : physics->colliders()) {
    if (!c->contains(worldPoint) || fallsThrough(c->gameObject())) continue;
    // Colliders of one object share a rank, so below cannot part them and the component index
    // decides. Comparing with the current best is enough: an object already beaten would lose
    // again with its other colliders.
    if (best && &best->gameObject() == &c->gameObject()) {
      if (indexOf(*c) < indexOf(*best)) best = c;
      continue;
    }
    const Rank r = rankOf(c->gameObject());
    if (!best || below(bestRank, r)) {
      best = c;
      bestRank = r;
    }
  }
  return best;
}

void PointerDispatch::tell(GameObject* object, Event e) {
  if (!object) return;
  const size_t n = object->componentCount();
  // The count is taken once, so components added by a callback are not told of this event; the
  // second test stops the loop when a callback shrinks the list.
  for (size_t k = 0; k < n && k < object->componentCount(); ++k) {
    Component* c = object->componentAt(k);
    // Enabled or not: a disabled behaviour still hears the pointer (and decides itself).
    if (c->destroyed() || !object->activeInHierarchy()) continue;
    switch (e) {
      case Event::Enter:
        c->onPointerEnter();
        break;
      case Event::Exit:
        c->onPointerExit();
        break;
      case Event::Press:
        c->onPress();
        break;
      case Event::Release:
        c->onRelease();
        break;
      case Event::Click:
        c->onClick();
        break;
    }
  }
}

void PointerDispatch::pointerEvents(World& world) {
  const InputState input = world.input();
  const Vec3 point = Camera::mainProjection(world).screenToWorld(input.pointerScreen);

  Collider* top = topmostAt(world, point);
  // If the hovered collider was destroyed and nothing is under the pointer now, top and
  // hovered_.get() are both null and look unchanged. hovering_ is still true then, which lets the
  // exit through.
  if (top != hovered_.get() || (hovering_ && !hovered_.get())) {
    GameObject* left = hovering_ ? hoveredObject_.get() : nullptr;
    hovering_ = top != nullptr;
    // The new state is stored before the callbacks run, so a handler that calls hovered() sees the
    // new collider.
    hovered_ = top ? top->handle<Collider>() : Handle<Collider>();
    hoveredObject_ = top ? top->gameObject().handle() : Handle<GameObject>();
    tell(left, Event::Exit);
    tell(hoveredObject_.get(), Event::Enter);
  }

  if (input.pointerDown) {
    // Searched again because the exit and enter handlers may have disabled or destroyed the
    // collider found above.
    Collider* pressed = topmostAt(world, point);
    pressed_ = pressed ? pressed->handle<Collider>() : Handle<Collider>();
    pressedObject_ = pressed ? pressed->gameObject().handle() : Handle<GameObject>();
    tell(pressedObject_.get(), Event::Press);
  }

  if (input.pointerUp) {
    Collider* pressed = pressed_.get();
    GameObject* object = pressedObject_.get();
    const bool click = pressed && topmostAt(world, point) == pressed;
    pressed_.reset();
    pressedObject_.reset();
    tell(object, Event::Release);
    if (click) tell(object, Event::Click);
  }
}

}  // namespace ov
