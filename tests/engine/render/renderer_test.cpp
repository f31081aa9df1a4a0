/*
 * Builds small scenes from inline JSON and checks what the render module makes of them: the order
 * drawList returns, how layer names resolve, world bounds, material textures and copied renderers.
 * Pictures are blank textures put in the asset cache before a scene is built, so sprite paths
 * resolve without files. The draw order tests run twice, with the render module registered and
 * with only the SpriteRenderer type known to the World. Expected orders are written as object
 * names joined by spaces, so a failure shows the whole list.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/register.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace ov::test {
namespace {

// Textures made in code and placed in the asset cache, so scenes can name them by path.
void putPictures(World& w) {
  // The two sizes differ so that a test can tell by width which picture a renderer uses. These
  // entries must be in the cache before build() runs, because the scenes name them by path.
  w.assets().put<Texture>("art/a.png", Texture::create(200, 100));
  w.assets().put<Texture>("art/b.png", Texture::create(10, 10));
}

// Returns the errors with a newline after each one, so an empty string means the scene built
// cleanly. Roots are adopted even when there were errors, so callers compare the result with ""
// before they look objects up.
std::string build(World& w, const std::string& json) {
  Json doc;
  std::string err;
  if (!parseJsonText(json, doc, err)) return err;
  SceneBuild b = buildScene(w, doc, "test.json");
  for (auto& r : b.roots) w.adopt(r);
  std::string out;
  for (auto& e : b.errors) out += e + "\n";
  return out;
}

std::string names(const std::vector<SpriteRenderer*>& list) {
  std::string out;
  for (auto* r : list) out += (out.empty() ? "" : " ") + r->gameObject().name();
  return out;
}

// A renderer object: name, layer, order, z.
std::string obj(const char* name, const char* layer, int order, float z, const char* extra = "") {
  // std::to_string writes a float in fixed notation, 5 as 5.000000, which is a valid JSON number.
  // The names are pasted in unescaped, so they must hold no quotes or backslashes.
  return std::string(R"({"name": ")") + name + R"(", "position": [0, 0, )" + std::to_string(z) +
         R"(], "components": [{"type": "SpriteRenderer", "sprite": "art/b.png",
         "sortingLayer": ")" +
         layer + R"(", "sortingOrder": )" + std::to_string(order) + "}]" + extra + "}";
}

// The objects are listed out of draw order on purpose. fx and ui have low orders (-100 and -5), so
// a sort that looked at order before layer would put them first; mid and mid2 share layer, order
// and z, so only their place in the scene separates them.
std::string orderScene() {
  return "{\"objects\": [" + obj("ui", "UI", -5, 0) + "," + obj("far", "Default", 3, 5) + "," +
         obj("near", "Default", 3, -1) + "," + obj("mid", "Default", 3, 0) + "," +
         obj("fx", "Particle", -100, 0) + "," + obj("back", "Default", -2, 0) + "," +
         obj("mid2", "Default", 3, 0) + "," +
         // child z is its parent's z plus its own
         R"({"name": "holder", "position": [0, 0, 10], "children": [)" +
         obj("deep", "Default", 3, -6) + "]}" + "]}";
}

// The same order whether the RenderSystem keeps the live list or drawList scans objects.
class DrawOrder : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    w.device().setEcho(false);
    w.settings().openInMemory();
    // Both branches make the "SpriteRenderer" type known, which the scene build below needs. Only
    // registerRender also brings in the RenderSystem.
    if (GetParam())
      registerRender(w);
    else
      w.registry().add<SpriteRenderer>("SpriteRenderer");
    putPictures(w);
    ASSERT_EQ(build(w, orderScene()), "");
  }
  World w;
};

// Within Default, back comes first with order -2; the rest have order 3 and go by falling world z:
// far 5, deep 4 (10 - 6), mid and mid2 0, near -1. fx follows in Particle and ui in UI, whatever
// their orders.
TEST_P(DrawOrder, LayerThenOrderThenFartherZFirstThenSceneOrder) {
  // deep: world z 4, between far (5) and mid (0).
  EXPECT_EQ(names(drawList(w)), "back far deep mid mid2 near fx ui");
}

// Four ways out of the list: far is disabled, deep is hidden by its inactive parent, mid has no
// sprite, and ui is destroyed. ui must be gone at once, before the frame that frees it. When
// holder and far come back they take their sorted places again, not the end of the list.
TEST_P(DrawOrder, OnlyActiveEnabledRenderersWithASprite) {
  w.find("far")->getComponent<SpriteRenderer>()->setEnabled(false);
  GameObject* holder = w.find("holder");
  holder->setActive(false);
  w.find("mid")->getComponent<SpriteRenderer>()->sprite = nullptr;
  w.destroy(*w.find("ui"));
  EXPECT_EQ(names(drawList(w)), "back mid2 near fx");
  holder->setActive(true);
  w.find("far")->getComponent<SpriteRenderer>()->setEnabled(true);
  EXPECT_EQ(names(drawList(w)), "back far deep mid2 near fx");
  w.frame(0.1f);  // freeing destroyed objects leaves the list sound
  EXPECT_EQ(names(drawList(w)), "back far deep mid2 near fx");
}

// Both changes are made after the scene is built, so the sort key has to follow the current
// values. In Default, ui keeps its order -5 and goes first, while back with 50 goes after near but
// still before fx, whose layer is higher.
TEST_P(DrawOrder, RuntimeChangesOfOrderAndLayerTakeEffect) {
  // A dragged tool raises its order; an effect moves to a layer by name.
  w.find("back")->getComponent<SpriteRenderer>()->sortingOrder = 50;
  w.find("ui")->getComponent<SpriteRenderer>()->setSortingLayer("Default");
  EXPECT_EQ(names(drawList(w)), "ui far deep mid mid2 near back fx");
}

// Bool() supplies false and true, so each DrawOrder test runs once without the RenderSystem and
// once with it.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutSystem, DrawOrder, ::testing::Bool());

class Renderers : public ::testing::Test {
 protected:
  void SetUp() override {
    w.device().setEcho(false);
    w.settings().openInMemory();
    registerRender(w);
    putPictures(w);
  }
  // Dereferences without a check: the name must belong to an active object that has a
  // SpriteRenderer.
  SpriteRenderer& renderer(const std::string& name) {
    return *w.find(name)->getComponent<SpriteRenderer>();
  }
  World w;
};

// a and b count as layer 0, so b ties with c on order 1 and z 0 and precedes it by scene order; a
// follows with order 2, then d in Particle. Two renderers and two drawList calls must still leave
// a single log line. The renderer keeps the name it was given; only its index falls back.
TEST_F(Renderers, UnknownLayerIsLoggedOnceAndDrawnAsDefault) {
  ASSERT_EQ(build(w, "{\"objects\": [" + obj("a", "Foreground", 2, 0) + "," +
                         obj("b", "Foreground", 1, 0) + "," + obj("c", "Default", 1, 0) + "," +
                         obj("d", "Particle", 0, 0) + "]}"),
            "");
  EXPECT_EQ(names(drawList(w)), "b c a d");
  drawList(w);
  int lines = 0;
  for (auto& l : w.device().logLines()) lines += l.find("'Foreground'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(renderer("a").sortingLayer(), "Foreground");
  EXPECT_EQ(renderer("a").sortingLayerIndex(), 0);
}

// Default is index 1 here, which shows that an unknown layer falls back to the layer named Default
// and not to index 0: x sorts after b and, with order 0, before d with order 9. Replacing the list
// at runtime must re-sort renderers that already exist, so the same four come out as f x d b.
TEST(RendererLayers, ComeFromTheConfig) {
  World w;
  w.device().setEcho(false);
  w.config().set("engine.sortingLayers", Json::array({"Back", "Default", "Front"}));
  registerRender(w);
  putPictures(w);
  ASSERT_EQ(build(w, "{\"objects\": [" + obj("f", "Front", 0, 0) + "," + obj("d", "Default", 9, 0) +
                         "," + obj("x", "Nowhere", 0, 0) + "," + obj("b", "Back", 9, 0) + "]}"),
            "");
  EXPECT_EQ(names(drawList(w)), "b x d f");
  auto* sys = w.subsystem<RenderSystem>();
  sys->setSortingLayers({"Front", "Default", "Back"});
  EXPECT_EQ(names(drawList(w)), "f x d b");
}

// A string where an array is expected must leave the default layers in force and log exactly one
// line that names the key.
TEST(RendererLayers, MalformedConfigFallsBackToTheDefaults) {
  World w;
  w.device().setEcho(false);
  w.config().set("engine.sortingLayers", "UI");
  registerRender(w);
  EXPECT_EQ(w.subsystem<RenderSystem>()->sortingLayers(), RenderSystem::defaultLayers());
  EXPECT_TRUE(w.device().logLines().size() == 1 &&
              w.device().logLines()[0].find("engine.sortingLayers") != std::string::npos);
}

TEST_F(Renderers, BoundsFollowPivotScaleRotationAndFlips) {
  // art/a.png is 200 x 100 pixels: 2 x 1 world units.
  std::string err;
  auto tex = w.assets().get<Texture>(w, "art/a.png", err);
  GameObject& o = w.create("o");
  auto& r = o.addComponent<SpriteRenderer>();
  EXPECT_EQ(r.bounds().width(), 0.0f);  // no sprite: a point
  r.sprite = Sprite::create(tex, tex->bounds());
  o.setLocalPosition({1, 2, 0});
  // With this scale the 2 x 1 picture covers 4 x 1 units around the pivot at (1, 2). A centred
  // pivot gives x 1 ± 2 and y 2 ± 0.5; turning it by 90 degrees swaps the extents to x 1 ± 0.5 and
  // y 2 ± 2. With the pivot at the lower left, flipX mirrors x from 1..5 to -3..1.
  o.setLocalScale({2, 1, 1});
  struct Case {
    Pivot pivot;
    float rotation;
    bool flipX, flipY;
    WorldRect bounds;
  } cases[] = {
      {{}, 0, false, false, {-1, 1.5f, 3, 2.5f}}, {{0, 0}, 0, false, false, {1, 2, 5, 3}},
      {{0, 0}, 0, true, false, {-3, 2, 1, 3}},    {{0, 0}, 0, false, true, {1, 1, 5, 2}},
      {{}, 90, false, false, {0.5f, 0, 1.5f, 4}},
  };
  for (const Case& c : cases) {
    r.sprite = Sprite::create(tex, tex->bounds(), c.pivot);
    o.setLocalRotation(c.rotation);
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    const WorldRect b = r.bounds();
    EXPECT_NEAR(b.left, c.bounds.left, 1e-5) << c.pivot.x << " " << c.rotation << c.flipX;
    EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-5);
    EXPECT_NEAR(b.right, c.bounds.right, 1e-5);
    EXPECT_NEAR(b.top, c.bounds.top, 1e-5);
  }
  // A flip moves the picture's lower-left corner across the pivot.
  r.sprite = Sprite::create(tex, tex->bounds(), {0, 0});
  o.setLocalRotation(0);
  r.flipX = true;
  r.flipY = false;
  // Corners follow the picture, not the screen: corner 0 stays on the pivot at x = 1, while corner
  // 1 lands 4 units to its left at -3.
  const auto c = r.corners();
  EXPECT_NEAR(c[0].x, 1, 1e-6);
  EXPECT_NEAR(c[1].x, -3, 1e-6);
  EXPECT_NEAR(c[2].y, 3, 1e-6);
}

// The key holds layer index, order and world z, so UI gives 2 here. Equal keys must not compare as
// less, since sorting needs a strict ordering.
TEST_F(Renderers, SortKeyUsesWorldZ) {
  ASSERT_EQ(build(w, "{\"objects\": [" + obj("p", "UI", 4, 2) + "]}"), "");
  EXPECT_EQ(renderer("p").sortKey(), (SortKey{2, 4, 2}));
  EXPECT_TRUE((SortKey{0, 0, 5}) < (SortKey{0, 0, 1}));  // farther first
  EXPECT_FALSE((SortKey{0, 0, 1}) < (SortKey{0, 0, 1}));
}

TEST_F(Renderers, MaterialTextureDefaultsToTheSpritesTexture) {
  ASSERT_EQ(build(w, R"({"objects": [
      {"name": "m", "components": [{"type": "SpriteRenderer", "sprite": "art/a.png",
                                    "color": [1, 0.5, 0.25, 0.75], "flipY": true}]},
      {"name": "n", "components": [{"type": "SpriteRenderer", "sprite": "art/a.png",
                                    "materialTexture": "art/b.png"}]}]})"),
            "");
  SpriteRenderer& m = renderer("m");
  EXPECT_EQ(m.materialTexture(), m.sprite->texture());
  EXPECT_EQ(m.color, (Color{1, 0.5f, 0.25f, 0.75f}));
  EXPECT_TRUE(m.flipY);
  auto painted = Texture::create(200, 100);
  // An explicit material texture overrides the sprite's, and setting null brings the sprite's
  // back.
  m.setMaterialTexture(painted);
  EXPECT_EQ(m.materialTexture(), painted);
  m.setMaterialTexture(nullptr);
  EXPECT_EQ(m.materialTexture(), m.sprite->texture());
  EXPECT_EQ(renderer("n").materialTexture()->width(), 10);
}

// The layer is changed after the build to show that the copy takes the current value, not the one
// in the scene's JSON. The sprite is shared with the original, not duplicated.
TEST_F(Renderers, CopiesKeepTheirFieldsAndJoinTheDrawList) {
  ASSERT_EQ(build(w, "{\"objects\": [" + obj("t", "Particle", 7, 0) + "]}"), "");
  renderer("t").setSortingLayer("UI");
  GameObject* copy = w.instantiate(*w.find("t"), Vec3{0, 0, 0});
  ASSERT_NE(copy, nullptr);
  auto* r = copy->getComponent<SpriteRenderer>();
  EXPECT_EQ(r->sortingLayer(), "UI");
  EXPECT_EQ(r->sortingOrder, 7);
  EXPECT_EQ(r->sprite, renderer("t").sprite);
  EXPECT_EQ(drawList(w).size(), 2u);
}

}  // namespace
}  // namespace ov::test
