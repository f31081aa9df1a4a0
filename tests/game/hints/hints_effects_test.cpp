// Hints while held (ShowHelps), objects sliding apart (MayMove) and an effect's drawing order
// and lifetime (SortingLayer).
#include "engine/fx/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "game/hints/may_move.h"
#include "game/hints/show_helps.h"
#include "game/hints/sorting_layer.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// ---- ShowHelps ----

constexpr const char* kHeld = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "HintA", "active": false},
  {"name": "HintB", "active": false},
  {"name": "Comb", "components": [{"type": "SpriteRenderer"},
    {"type": "BoxCollider2D", "size": [1.4, 1.4], "isTrigger": true},
    {"type": "ShowHelps", "Helps": ["HintA", null, "HintB"]}]}]})";

class ShowHelpsTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    build(kHeld);
    step();
  }
  bool shown() { return named("HintA").activeSelf() && named("HintB").activeSelf(); }
  bool hidden() { return !named("HintA").activeSelf() && !named("HintB").activeSelf(); }
};

TEST_F(ShowHelpsTest, TheHintsShowWhileHeldAndHideOnTheRelease) {
  press({0, 0});
  EXPECT_TRUE(shown());  // the empty entry is skipped
  moveTo({2.5f, 3});     // off the collider: still held
  EXPECT_TRUE(shown());
  release();  // away from it: the touch began over it, so it counts
  EXPECT_TRUE(hidden());
  press({2.5f, 3});  // a press elsewhere shows nothing
  release();
  EXPECT_TRUE(hidden());
}

TEST_F(ShowHelpsTest, APausedPressShowsNothingButAPausedReleaseHides) {
  w().time().timeScale = 0;
  press({0, 0});
  EXPECT_TRUE(hidden());
  release();
  w().time().timeScale = 1;
  press({0, 0});
  EXPECT_TRUE(shown());
  w().time().timeScale = 0;
  release();
  EXPECT_TRUE(hidden());
}

// ---- MayMove ----

class MayMoveTest : public LevelWorld {};

TEST_F(MayMoveTest, BothObjectsSlideFromTheFirstFrameAndArriveAfterThreeSeconds) {
  build(R"({"objects": [
    {"name": "Curtains", "position": [0, 1], "children": [
      {"name": "Left", "position": [-1.5, 0, 2]}, {"name": "Right", "position": [1.5, 0, 2]}]},
    {"name": "Opener", "components": [{"type": "MayMove", "May1": "Curtains/Left",
      "May2": "Curtains/Right"}]}]})");
  step();  // the slides start before the first frame; tweens move from the next one
  EXPECT_TRUE(w().tweens().anyRunning(named("Left")));
  EXPECT_TRUE(w().tweens().anyRunning(named("Right")));
  step();
  const Vec3 l = named("Left").position(), r = named("Right").position();
  EXPECT_LT(l.x, -1.5f);
  EXPECT_GT(r.x, 1.5f);
  EXPECT_LT(l.y, 1.0f);  // towards y 0 as well: the ends are world positions
  EXPECT_GT(l.x, -5.0f);
  stepSeconds(3 - 2 * kDt);  // a tween ends in the first frame 3 s after the one it began in
  EXPECT_GT(named("Left").position().x, -5.0f);
  step();
  EXPECT_EQ(named("Left").position(), (Vec3{-5, 0, 0}));
  EXPECT_EQ(named("Right").position(), (Vec3{5, 0, 0}));
  step(4);
  EXPECT_EQ(named("Left").position(), (Vec3{-5, 0, 0}));  // and stay there
}

TEST_F(MayMoveTest, AMissingObjectIsSkipped) {
  build(R"({"objects": [{"name": "Right", "position": [1, 0]},
    {"name": "Opener", "components": [{"type": "MayMove", "May1": null, "May2": "Right"}]}]})");
  stepSeconds(3 + kDt);
  EXPECT_EQ(named("Right").position(), (Vec3{5, 0, 0}));
}

// ---- SortingLayer ----

class SortingLayerTest : public LevelWorld {
 protected:
  // An effect with a sprite, an emitter and a child sprite, and the given SortingLayer
  // fields.
  void effect(const std::string& fields) {
    build(R"({"objects": [{"name": "Eff", "components": [
      {"type": "SpriteRenderer", "sortingLayer": "Default", "sortingOrder": 3},
      {"type": "ParticleEmitter", "sortingLayer": "Default", "sortingOrder": 4},
      {"type": "SortingLayer", )" +
          fields + R"(}], "children": [{"name": "Inner", "components": [
      {"type": "SpriteRenderer", "sortingLayer": "Default", "sortingOrder": 5}]}]}]})");
  }
  SpriteRenderer& sprite(const std::string& n = "Eff") {
    return *named(n).getComponent<SpriteRenderer>();
  }
  ParticleEmitter& emitter() { return *named("Eff").getComponent<ParticleEmitter>(); }
};

TEST_F(SortingLayerTest, TheOrderIsSetOnEveryRendererOfTheObjectWhenItIsCreated) {
  struct Case {
    const char* fields;
    const char* layer;
    int order;
  };
  for (const Case& c : {
           Case{R"("IsSortLayer": true, "layerName": "", "layer": 12)", "Particle", 12},
           Case{R"("IsSortLayer": true, "layerName": "UI", "layer": -2)", "UI", -2},
           Case{R"("IsSortLayer": false, "layerName": "UI", "layer": 12)", "Default", 3},
       }) {
    SCOPED_TRACE(c.fields);
    effect(c.fields);  // onCreate runs as the object is adopted: no frame needed
    EXPECT_EQ(sprite().sortingLayer(), c.layer);
    EXPECT_EQ(sprite().sortingOrder, c.order);
    EXPECT_EQ(emitter().sortingLayer, c.layer);
    EXPECT_EQ(emitter().sortingOrder, c.order == 3 ? 4 : c.order);
    EXPECT_EQ(sprite("Inner").sortingLayer(), "Default");  // a child keeps its own
    EXPECT_EQ(sprite("Inner").sortingOrder, 5);
    w().destroy(named("Eff"));
    step();
  }
}

TEST_F(SortingLayerTest, TheEffectEndsAfterItsLifetimeAndNotBefore) {
  effect(R"("IsDestroy": true, "timeLife": 1.5)");
  stepSeconds(1.5f - kDt);
  EXPECT_TRUE(exists("Eff"));
  w().time().timeScale = 0;  // a pause holds it
  step(40);
  EXPECT_TRUE(exists("Eff"));
  w().time().timeScale = 1;
  step();
  EXPECT_FALSE(exists("Eff"));
  EXPECT_FALSE(exists("Inner"));
}

TEST_F(SortingLayerTest, WithoutIsDestroyTheEffectLivesOn) {
  effect(R"("IsDestroy": false, "timeLife": 0.5)");
  stepSeconds(3);
  EXPECT_TRUE(exists("Eff"));
}

}  // namespace
}  // namespace ov::test
