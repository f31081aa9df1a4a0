// What a child sees and touches in the shipped levels, read from the loaded scenes: each
// intro popup shows the tool it wakes; what a child taps hints with a tapping hand and what
// a child drags does not; Play4's shower takes every press on its picture with its water
// handler; Play1's cream hint points at the nozzle, the part of the tube that treats;
// Play6's brow brush takes a press on its bristles on its tip once it is awake.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/pointer_dispatch.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/bath/creat_hand.h"
#include "game/bath/voisen.h"
#include "game/cucumber/creat_duachuot.h"
#include "game/hair/creat_eff_longmay.h"
#include "game/steps/show_popup.h"
#include "game/tools/active_to_play.h"
#include "game/tools/drap_item.h"
#include "game/tools/jump_eff.h"
#include "game/tools/show_eff_jump.h"

namespace ov {
namespace {

const char* const kLevels[] = {"Play0", "Play1", "Play1b", "Play2", "Play3",
                               "Play4", "Play5", "Play6",  "Play7", "Play8"};

class LevelTouch : public ::testing::Test {
 protected:
  // A fresh game World with `scene` loaded and one frame run.
  World& open(const std::string& scene) {
    AppOptions o;
    o.headless = true;
    o.testRun = true;
    std::string err;
    world_ = makeWorld(o, err);
    EXPECT_TRUE(world_) << err;
    world_->device().setEcho(false);
    EXPECT_TRUE(world_->loadSceneNow(scene)) << scene;
    world_->frame(1 / 60.f);
    return *world_;
  }
  void TearDown() override {
    if (world_) world_->shutdown();
  }
  // The object at `path` from a root ("Gr1/Shower"), active or not.
  GameObject* at(const std::string& path) {
    const std::string root = path.substr(0, path.find('/'));
    for (GameObject* o : world_->objects())
      if (!o->parent() && o->name() == root)
        return root == path ? o : o->findChild(path.substr(root.size() + 1));
    return nullptr;
  }
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    for (GameObject* o : world_->objects())
      for (T* c : o->getComponents<T>()) out.push_back(c);
    return out;
  }
  static std::string clipOf(GameObject* hint) {
    auto* a = hint ? hint->getComponent<Animator>() : nullptr;
    auto clip = a ? a->clipFor(0) : nullptr;
    return clip ? clip->name : "";
  }
  static std::string pictureOf(GameObject* o) {
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return r && r->sprite && r->sprite->texture() ? r->sprite->texture()->name() : "";
  }
  // The world point of texture pixel (x, y) (lower-left origin) of a renderer's sprite.
  static Vec3 pixelToWorld(SpriteRenderer& r, int x, int y) {
    const auto c = r.corners();
    const PixelRect& rect = r.sprite->rect();
    const float u = (x + 0.5f - rect.x) / rect.w, v = (y + 0.5f - rect.y) / rect.h;
    return c[0] + (c[1] - c[0]) * u + (c[3] - c[0]) * v;
  }
  std::unique_ptr<World> world_;
};

TEST_F(LevelTouch, EveryIntroPopupShowsThePictureOfTheToolItWakes) {
  int popups = 0;
  for (const char* scene : kLevels) {
    open(scene);
    for (ShowPopup* p : all<ShowPopup>()) {
      ActiveToPlay* next = p->NextItem.get();
      if (!next) continue;
      ++popups;
      GameObject& popup = p->gameObject();
      GameObject* shown = popup.findChild(popup.name() + "Tool");
      ASSERT_NE(shown, nullptr) << scene << ": " << popup.name() << " has no " << popup.name()
                                << "Tool";
      // the pictures the woken tool draws, its own and its parts'
      std::set<std::string> drawn;
      std::function<void(GameObject*)> collect = [&](GameObject* o) {
        if (const std::string pic = pictureOf(o); !pic.empty()) drawn.insert(pic);
        for (GameObject* c : o->children()) collect(c);
      };
      collect(&next->gameObject());
      EXPECT_TRUE(drawn.count(pictureOf(shown)))
          << scene << ": " << popup.name() << " shows " << pictureOf(shown) << " but wakes "
          << next->gameObject().name();
    }
  }
  EXPECT_GE(popups, 14);
}

TEST_F(LevelTouch, WhatAChildTapsHintsWithATapAndWhatAChildDragsDoesNot) {
  int tapped = 0, dragged = 0;
  for (const char* scene : kLevels) {
    open(scene);
    // the hints of what reacts to a tap or a press without a drag
    std::vector<std::pair<GameObject*, std::string>> taps, drags;
    auto hintsOf = [](GameObject& o, std::vector<std::pair<GameObject*, std::string>>& out) {
      if (auto* a = o.getComponent<ActiveToPlay>()) out.push_back({a->Help.get(), o.name()});
      if (auto* c = o.getComponent<CreatHand>()) out.push_back({c->MyHelp.get(), o.name()});
      if (auto* j = o.getComponent<JumpEff>()) out.push_back({j->myHelp.get(), o.name()});
      if (auto* s = o.getComponent<ShowEffJump>()) out.push_back({s->myHelp.get(), o.name()});
      if (auto* d = o.getComponent<DrapItem>()) {
        out.push_back({d->Help1.get(), o.name()});
        out.push_back({d->Help2.get(), o.name()});
      }
    };
    for (GameObject* o : world_->objects()) {
      auto* d = o->getComponent<DrapItem>();
      const bool tap = o->getComponent<CreatHand>() || o->getComponent<JumpEff>() ||
                       o->getComponent<ShowEffJump>() || o->getComponent<creatDuachuot>() ||
                       (d && d->typeAction != DrapItem::TypeAction::Drap);
      if (tap)
        hintsOf(*o, taps);
      else if (d)
        hintsOf(*o, drags);
    }
    // only hints that move: a hand with an animator (not a group that hides, a glow)
    for (auto& [hint, of] : taps)
      if (hint && hint->getComponent<Animator>()) {
        ++tapped;
        EXPECT_EQ(clipOf(hint), "hint_tap") << scene << ": " << hint->name() << " of " << of;
      }
    for (auto& [hint, of] : drags)
      if (hint && hint->getComponent<Animator>()) {
        ++dragged;
        EXPECT_NE(clipOf(hint), "hint_tap") << scene << ": " << hint->name() << " of " << of;
      }
  }
  EXPECT_GE(tapped, 8);
  EXPECT_GE(dragged, 15);
}

// Every press that picks the shower up (inside its collider) reaches Voisen, and every drawn
// pixel of its picture is inside that collider: no band where the undrawn wash area under
// the head takes the press, so no pickup without water.
TEST_F(LevelTouch, Play4ShowerTakesEveryPressOnItsPictureWithItsWater) {
  World& w = open("Play4");
  GameObject* shower = at("Gr1/Shower");
  ASSERT_NE(shower, nullptr);
  ASSERT_NE(shower->getComponent<Voisen>(), nullptr);
  Collider* own = shower->getComponent<Collider>();
  own->setEnabled(true);  // awake, as after the soap step
  w.frame(1 / 60.f);

  const Bounds b = own->worldBounds();
  int inside = 0, elsewhere = 0;
  std::string first;
  for (float y = b.minY; y <= b.maxY; y += 0.02f)
    for (float x = b.minX; x <= b.maxX; x += 0.02f) {
      const Vec3 p{x, y};
      if (!own->contains(p)) continue;
      ++inside;
      Collider* top = PointerDispatch::topmostAt(w, p);
      if (top && &top->gameObject() == shower) continue;
      if (!elsewhere++)
        first = std::to_string(x) + ", " + std::to_string(y) + " goes to " +
                (top ? top->gameObject().name() : "nothing");
    }
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(elsewhere, 0) << "presses that pick the shower up without Voisen, first at " << first;

  auto* r = shower->getComponent<SpriteRenderer>();
  const auto& tex = r->sprite->texture();
  tex->decode();
  const PixelRect& rect = r->sprite->rect();
  int drawn = 0, outside = 0;
  for (int y = rect.y; y < rect.y + rect.h; y += 3)
    for (int x = rect.x; x < rect.x + rect.w; x += 3) {
      if (tex->getPixel(x, y).a < 0.5f) continue;
      ++drawn;
      const Vec3 p = pixelToWorld(*r, x, y);
      if (!own->contains(p) && !outside++)
        first = "pixel " + std::to_string(x) + ", " + std::to_string(y);
    }
  EXPECT_EQ(outside, 0) << "drawn pixels of the shower outside its collider, first " << first;
  EXPECT_GT(drawn, 500);
}

// The tube's treating part lies on its drawn nozzle, away from the finger (the tube's
// middle), and the fingertip of its hint's hand (pixel (54, 12) of hint_hand, 0.48 above
// and 0.06 left of its middle) points into it.
TEST_F(LevelTouch, Play1CreamHintPointsAtTheNozzleWhereTheTubeTreats) {
  open("Play1");
  GameObject* tube = at("Gr2/CreamTube");
  GameObject* tip = at("Gr2/CreamTube/CreamTip");
  GameObject* hand = at("Gr2/CreamHint/CreamHintHand");
  ASSERT_TRUE(tube && tip && hand);
  tube->parent()->setActive(true);
  at("Gr2/CreamHint")->setActive(true);
  auto* circle = dynamic_cast<CircleCollider2D*>(tip->getComponent<Collider>());
  ASSERT_NE(circle, nullptr);

  EXPECT_GT(std::sqrt(tip->position().sqrDistance2D(tube->position())), 0.4f);
  auto* r = tube->getComponent<SpriteRenderer>();
  r->sprite->texture()->decode();
  const Vec3 local = tip->position() - tube->position();
  const PixelRect& rect = r->sprite->rect();
  const int px = static_cast<int>(rect.x + rect.w / 2 + local.x * 100);
  const int py = static_cast<int>(rect.y + rect.h / 2 + local.y * 100);
  EXPECT_GE(r->sprite->texture()->getPixel(px, py).a, 0.5f) << "no nozzle drawn under the tip";

  const Vec3 fingertip = hand->position() + Vec3{-0.06f, 0.48f};
  EXPECT_LT(std::sqrt(fingertip.sqrDistance2D(tip->position())), circle->radius + 0.1f)
      << "the hint points at " << fingertip.x << ", " << fingertip.y;
}

// Asleep, the brush's tip is off, so a press on the bristles reaches only the picture (whose
// release ends nothing); awake, the tip lies over the bristles above the picture and takes
// the press, and the rest of the picture (the handle) still goes to the picture's hints.
TEST_F(LevelTouch, Play6BrowBrushBristlesTakeThePressOnTheTipOnceAwake) {
  World& w = open("Play6");
  at("Gr1")->setActive(false);
  at("Gr3")->setActive(true);
  w.frame(1 / 60.f);
  GameObject* brush = at("Gr3/Brush");
  GameObject* look = at("Gr3/Brush/BrushLook");
  GameObject* tip = at("Gr3/Brush/BrushLook/BrushTip");
  ASSERT_TRUE(brush && look && tip);
  ASSERT_NE(tip->getComponent<CreatEffLongmay>(), nullptr);
  const Vec3 bristles = tip->position(), handle = brush->position() + Vec3{0.25f, -0.35f};

  EXPECT_FALSE(tip->activeInHierarchy());
  Collider* top = PointerDispatch::topmostAt(w, bristles);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(&top->gameObject(), look);

  brush->getComponent<ActiveToPlay>()->Active();
  brush->getComponent<Animator>()->setEnabled(false);  // hold the wake rocking still
  brush->setLocalRotation(0);
  w.frame(1 / 60.f);
  EXPECT_TRUE(tip->activeInHierarchy());
  top = PointerDispatch::topmostAt(w, bristles);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(&top->gameObject(), tip);
  top = PointerDispatch::topmostAt(w, handle);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(&top->gameObject(), look);
}

}  // namespace
}  // namespace ov
