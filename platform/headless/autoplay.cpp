#include "platform/headless/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "platform/headless/headless.h"
#include "platform/headless/scenario.h"
#include "platform/headless/scenario_text.h"

namespace ov {

namespace {

const char* const kLeaveMethods[] = {"Home",        "Play",      "PlayGame0", "PlayGame1",
                                     "PlayGame2",   "PlayGame3", "PlayGame4", "PlayGame5",
                                     "PlayGame6",   "PlayGame7", "PlayGame8", "PlayGame1b",
                                     "ReplayGame4", "MoreGame",  "QuitGame"};
const char* const kLeaveWords[] = {"Home", "Back", "Replay", "Next", "Quit"};

// A component of that registered class on the object, or nullptr.
Component* componentOf(const GameObject& o, const std::string& type) {
  for (size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.componentAt(i);
    if (!c->destroyed() && c->classInfo().name == type) return c;
  }
  return nullptr;
}

Collider* firstCollider(const GameObject& o) {
  auto all = o.getComponents<Collider>();
  return all.empty() ? nullptr : all[0];
}

bool isTool(const GameObject& o) {
  return componentOf(o, "DrapItem") != nullptr;
}

bool hasBehaviour(const GameObject& o) {
  for (size_t i = 0; i < o.componentCount(); ++i)
    if (dynamic_cast<const Behaviour*>(o.componentAt(i))) return true;
  return false;
}

bool within(const GameObject& o, const GameObject* root) {
  for (const GameObject* g = &o; g; g = g->parent())
    if (g == root) return true;
  return false;
}

struct Level {
  Component* control = nullptr;  // the first Control1
  GameObject* group = nullptr;   // the current step group
};

GameObject* objectField(Component& c, const std::string& field) {
  const FieldInfo* f = c.classInfo().field(field);
  return f && f->object ? f->object(c) : nullptr;
}

Level levelOf(World& world) {
  Level l;
  for (GameObject* o : world.objects())
    if (o->activeInHierarchy())
      if (Component* c = componentOf(*o, "Control1")) {
        l.control = c;
        break;
      }
  if (!l.control) return l;
  for (const char* gr : {"gr1", "gr2", "gr3", "gr4", "gr5"})
    if (GameObject* g = objectField(*l.control, gr); g && g->activeInHierarchy()) l.group = g;
  return l;
}

}  // namespace

bool nameHasWord(const std::string& name, const std::string& word) {
  for (size_t at = name.find(word); at != std::string::npos; at = name.find(word, at + 1)) {
    const size_t end = at + word.size();
    if (end >= name.size() || !std::islower(static_cast<unsigned char>(name[end]))) return true;
  }
  return false;
}

bool leavesLevel(const GameObject& object) {
  for (const char* w : kLeaveWords)
    if (nameHasWord(object.name(), w)) return true;
  for (size_t i = 0; i < object.componentCount(); ++i) {
    const Component* c = object.componentAt(i);
    for (const FieldInfo& f : c->classInfo().fields) {
      if (f.type != "text" || !f.text) continue;
      const std::string v = f.text(*c);
      for (const char* m : kLeaveMethods)
        if (v == m) return true;
    }
  }
  return false;
}

void ScenarioRunner::addAutoplay() {
  // autoplay SECONDS [seed N] [until NAME]
  commands_["autoplay"] = [this](const Args& a, std::string& seen) {
    using scenario_text::fmt;
    using scenario_text::number;
    double seconds = 0, seed = -1;
    std::string until;
    bool ok =
        a.size() >= 2 && number(a[1], seconds) && seconds > 0 && seconds <= scenario_text::kMaxWait;
    for (size_t i = 2; ok && i < a.size(); i += 2) {
      if (i + 1 >= a.size()) {
        ok = false;
      } else if (a[i] == "seed") {
        ok = scenario_text::wholeNumber(a[i + 1], 0, scenario_text::kMaxSeed, seed);
      } else if (a[i] == "until") {
        until = a[i + 1];
      } else {
        ok = false;
      }
    }
    if (!ok) return seen = "usage: autoplay SECONDS [seed N] [until NAME]", false;

    World& w = world_;
    Device& dice = w.device();
    if (seed >= 0) dice.seed(static_cast<uint32_t>(seed));
    const std::string scene = w.sceneName();
    const long limit = std::lround(seconds / kHeadlessFrame);
    long frame = 0;
    enum class End { None, Success, Left, Time } end = End::None;
    std::string lastAction = "nothing yet";

    auto succeeded = [&] {
      if (!until.empty()) {
        GameObject* o = anyNamed(until);
        return o && o->activeInHierarchy();
      }
      Level l = levelOf(w);
      if (!l.control) return false;
      GameObject* fin = objectField(*l.control, "effFinish");
      return fin && fin->activeInHierarchy();
    };
    // One frame; false once the play is over.
    auto tick = [&] {
      if (end != End::None) return false;
      step(1);
      ++frame;
      if (succeeded()) {
        end = End::Success;
      } else if (w.sceneName() != scene) {
        end = End::Left;
      } else if (frame >= limit || frameLimitReached()) {
        end = End::Time;
      }
      return end == End::None;
    };
    auto wait = [&](float s) {
      for (int i = 0, n = std::max(1, int(s / kHeadlessFrame)); i < n; ++i)
        if (!tick()) return false;
      return true;
    };
    auto chance = [&](int percent) { return dice.randomInt(0, 100) < percent; };
    auto centre = [](const Collider& c) {
      const Shape2D s = c.worldShape();
      return Vec3{s.x, s.y, 0};
    };
    auto inside = [&](const Collider& c) {
      const Bounds b = c.worldBounds();
      const float cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2;
      const float hx = (b.maxX - b.minX) * 0.3f, hy = (b.maxY - b.minY) * 0.3f;
      return Vec3{cx + dice.randomFloat(-hx, hx), cy + dice.randomFloat(-hy, hy), 0};
    };
    auto awake = [&](bool tools) {
      std::vector<Collider*> out;
      const PhysicsWorld* physics = w.subsystem<PhysicsWorld>();
      if (!physics) return out;
      for (Collider* c : physics->colliders()) {
        const GameObject& o = c->gameObject();
        if (!c->isActiveAndEnabled()) continue;
        if (tools) {
          if (isTool(o) && firstCollider(o) == c) out.push_back(c);
        } else if (!isTool(o) && hasBehaviour(o) && !leavesLevel(o) &&
                   std::none_of(out.begin(), out.end(),
                                [&](Collider* k) { return &k->gameObject() == &o; })) {
          out.push_back(c);
        }
      }
      // The live list has no fixed order: scene order keeps a seed's game the same.
      std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) {
        return x->gameObject().serial() != y->gameObject().serial()
                   ? x->gameObject().serial() < y->gameObject().serial()
                   : x->gameObject().componentCount() < y->gameObject().componentCount();
      });
      return out;
    };
    auto targets = [&] {
      std::vector<Collider*> out;
      const PhysicsWorld* physics = w.subsystem<PhysicsWorld>();
      if (!physics) return out;
      const GameObject* group = levelOf(w).group;
      for (int pass = 0; pass < 2 && out.empty(); ++pass)
        for (Collider* c : physics->colliders()) {
          const GameObject& o = c->gameObject();
          if (!c->isActiveAndEnabled() || isTool(o)) continue;
          if (pass == 0 ? (group && within(o, group)) : !leavesLevel(o)) out.push_back(c);
        }
      std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) {
        return x->gameObject().serial() < y->gameObject().serial();
      });
      return out;
    };
    // Things picked up by an action: an object that is no tool, carries a behaviour, has its
    // first collider enabled, does not leave the level, and sits on the pointer now (within
    // kOnPointer) after it moved there during an action (or came into being then); it stays
    // carried while it stays on the pointer.
    constexpr float kOnPointer = 0.05f;
    std::vector<std::pair<uint64_t, Vec3>>
        atPress;                     // where things were as the pointer last went down
    std::vector<uint64_t> carrying;  // serials of the things carried now
    auto candidates = [&] {
      std::vector<Collider*> out;
      const PhysicsWorld* physics = w.subsystem<PhysicsWorld>();
      if (!physics) return out;
      for (Collider* c : physics->colliders()) {
        const GameObject& o = c->gameObject();
        if (c->isActiveAndEnabled() && firstCollider(o) == c && !isTool(o) && hasBehaviour(o) &&
            !leavesLevel(o))
          out.push_back(c);
      }
      std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) {
        return x->gameObject().serial() < y->gameObject().serial();
      });
      return out;
    };
    // Every object with a collider, awake or not: a thing a press wakes was somewhere before.
    auto notePress = [&] {
      atPress.clear();
      for (GameObject* o : w.objects())
        if (firstCollider(*o)) atPress.emplace_back(o->serial(), o->position());
    };
    auto carried = [&] {
      const Vec3 p = worldPointer(w);
      std::vector<Collider*> out;
      std::vector<uint64_t> now;
      for (Collider* c : candidates()) {
        const GameObject& o = c->gameObject();
        const Vec3 here = o.position();
        if (here.sqrDistance2D(p) > kOnPointer * kOnPointer) continue;
        bool moved = true;
        for (auto& [serial, was] : atPress)
          if (serial == o.serial()) moved = here.sqrDistance2D(was) > kOnPointer * kOnPointer;
        if (moved || std::find(carrying.begin(), carrying.end(), o.serial()) != carrying.end()) {
          out.push_back(c);
          now.push_back(o.serial());
        }
      }
      carrying = now;
      return out;
    };
    // Where a carried thing is laid: the bare colliders (no behaviour, no tool) of the current
    // step group, the eye or the mark it belongs on; with none, the tools' targets; never a
    // carried thing itself.
    auto dropTargets = [&] {
      std::vector<Collider*> out;
      const GameObject* group = levelOf(w).group;
      const PhysicsWorld* physics = w.subsystem<PhysicsWorld>();
      auto free = [&](const GameObject& o) {
        return std::find(carrying.begin(), carrying.end(), o.serial()) == carrying.end();
      };
      if (physics && group)
        for (Collider* c : physics->colliders()) {
          const GameObject& o = c->gameObject();
          if (c->isActiveAndEnabled() && within(o, group) && !isTool(o) && !hasBehaviour(o) &&
              free(o))
            out.push_back(c);
        }
      if (out.empty())
        for (Collider* c : targets())
          if (free(c->gameObject())) out.push_back(c);
      std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) {
        return x->gameObject().serial() < y->gameObject().serial();
      });
      return out;
    };
    auto somewhere = [&] {
      const Projection p = Camera::mainProjection(w);
      return Vec3{p.center.x + dice.randomFloat(-0.9f, 0.9f) * p.halfWidth(),
                  p.center.y + dice.randomFloat(-0.9f, 0.9f) * p.halfHeight, 0};
    };
    auto down = [&](Vec3 at) {
      notePress();
      pointerTo(at);
      w.input().pointerDown = w.input().pointerHeld = true;
      return tick();
    };
    auto up = [&](Vec3 at) {
      pointerTo(at);
      w.input().pointerUp = true;
      w.input().pointerHeld = false;
      return tick();
    };

    // A stroke from `at` (the pointer down there) through 2 to 6 points inside the colliders
    // `aims` gives afresh for each point, then up on the last point.
    auto stroke = [&](Vec3 at, auto aimsNow) {
      const int points = dice.randomInt(2, 7);
      bool going = true;
      for (int k = 0; going && k < points; ++k) {
        // Taken afresh for every point: a target met on the way may be gone by the next.
        const auto aims = aimsNow();
        const Vec3 to =
            aims.empty() ? somewhere() : inside(*aims[size_t(dice.randomInt(0, int(aims.size())))]);
        const float speed = dice.randomFloat(3, 9);
        // At most 10 s a point: a tool that a script put far away (or at no finite place)
        // is still a number of frames that fits an int.
        const float span = std::sqrt(to.sqrDistance2D(at)) / speed / kHeadlessFrame;
        const int frames = std::isfinite(span) ? int(std::clamp(span, 1.0f, 600.0f)) : 1;
        for (int f = 1; going && f <= frames; ++f) {
          pointerTo(lerp(at, to, float(f) / float(frames)));
          going = tick();
        }
        at = to;
        if (going && chance(30)) going = wait(dice.randomFloat(0.3f, 2.0f));
      }
      return going && up(at);
    };
    // A tap: down, 0 to 2 frames, up there.
    auto tap = [&](Vec3 at) {
      if (!down(at)) return false;
      bool going = true;
      for (int f = dice.randomInt(0, 3); going && f > 0; --f) going = tick();
      return going && up(at);
    };

    notePress();  // what already lies on the pointer is not carried
    while (end == End::None) {
      const auto tools = awake(true);
      auto buttons = awake(false);
      const auto held = carried();
      // A carried thing is moved, not tapped.
      std::erase_if(buttons, [&](Collider* b) {
        return std::find(held.begin(), held.end(), b) != held.end();
      });
      if (tools.empty() && buttons.empty() && held.empty()) {
        lastAction = "waited";
        if (!wait(dice.randomFloat(0.1f, 0.4f))) break;
        continue;
      }
      if (!held.empty() && ((tools.empty() && buttons.empty()) || chance(67))) {
        Collider* thing = held[size_t(dice.randomInt(0, int(held.size())))];
        if (chance(33)) {
          // A touch straight on a target: the thing follows the finger there.
          const auto aims = dropTargets();
          lastAction = "touched a target for " + thing->gameObject().name();
          const Vec3 at = aims.empty() ? somewhere()
                                       : inside(*aims[size_t(dice.randomInt(0, int(aims.size())))]);
          if (!tap(at)) break;
        } else {
          lastAction = "carried " + thing->gameObject().name();
          const Vec3 at = thing->gameObject().position();
          if (!down({at.x, at.y, 0}) || !stroke({at.x, at.y, 0}, dropTargets)) break;
        }
      } else if (!tools.empty() && (buttons.empty() || chance(67))) {
        Collider* tool = tools[size_t(dice.randomInt(0, int(tools.size())))];
        lastAction = "rubbed " + tool->gameObject().name();
        const Vec3 at = centre(*tool);
        if (!down(at) || !stroke(at, targets)) break;
      } else {
        Collider* button = buttons[size_t(dice.randomInt(0, int(buttons.size())))];
        lastAction = "tapped " + button->gameObject().name();
        if (!tap(centre(*button))) break;
      }
      if (!wait(dice.randomFloat(0, 0.3f))) break;
    }
    // Let go of anything still held, so the lines after see a free pointer.
    if (w.input().pointerHeld) {
      w.input().pointerUp = true;
      w.input().pointerHeld = false;
      if (w.sceneName() == scene) step(1);
    }

    const std::string seedText = seed >= 0 ? " (seed " + fmt(seed) + ")" : "";
    if (end == End::Success) {
      w.log("autoplay: success after " + fmt(frame * kHeadlessFrame) + " s" + seedText);
      return true;
    }
    if (end == End::Left)
      return seen = "left the level for '" + w.sceneName() + "' after " +
                    fmt(frame * kHeadlessFrame) + " s" + seedText + "; last: " + lastAction,
             false;
    if (frameLimitReached())
      return seen = "frame limit of " + std::to_string(frameLimit_) + " reached after " +
                    fmt(frame * kHeadlessFrame) + " s of autoplay",
             false;
    Level l = levelOf(w);
    std::string awakeText;
    for (Collider* c : awake(true)) awakeText += " " + c->gameObject().name();
    for (Collider* c : awake(false)) awakeText += " " + c->gameObject().name();
    seen =
        "no success screen after " + fmt(seconds) + " s" + seedText + ": stuck in step group '" +
        (l.group ? l.group->name() : std::string(l.control ? "(none active)" : "(no Control1)")) +
        "'; awake:" + (awakeText.empty() ? " nothing" : awakeText) + "; last: " + lastAction;
    return false;
  };
}

}  // namespace ov
