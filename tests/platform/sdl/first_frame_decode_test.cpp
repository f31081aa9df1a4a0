// Play0 in a window: loading the level decodes no picture, its first frame decodes only the
// pictures it draws, and a step group's pictures decode when the group is first shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "app/app.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "platform/sdl/front_end.h"
#include "sdl_test_support.h"
#include "tests/engine/render/counting_codec.h"

namespace ov {
namespace {

using test::CountingCodec;

constexpr float kDt = 1.0f / 60;

class FirstFrameDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useDrivers("dummy");
    AppOptions o;
    o.headless = true;
    o.testRun = true;
    std::string err;
    world = makeWorld(o, err);
    ASSERT_TRUE(world) << err;
    world->device().setEcho(false);
    counting = std::make_shared<CountingCodec>(world->sharedImageCodec());
    world->setImageCodec(counting);
    WindowOptions w;
    w.vsync = false;
    w.sound = false;
    fe = FrontEnd::open(*world, w, err);
    ASSERT_TRUE(fe) << err;
  }

  // The textures of the scene's renderers on objects active in the hierarchy, or on the
  // others (`active` false).
  std::set<Texture*> textures(bool active) const {
    std::set<Texture*> out;
    for (GameObject* o : world->objects())
      if (o->activeInHierarchy() == active)
        if (auto* r = o->getComponent<SpriteRenderer>())
          if (auto t = r->materialTexture()) out.insert(t.get());
    return out;
  }
  GameObject* anyNamed(const std::string& name) const {
    for (GameObject* o : world->objects())
      if (o->name() == name) return o;
    return nullptr;
  }

  std::unique_ptr<World> world;
  std::shared_ptr<CountingCodec> counting;
  std::unique_ptr<FrontEnd> fe;
};

TEST_F(FirstFrameDecode, Play0DecodesWhatItDrawsAndTheStepGroupsWhenShown) {
  ASSERT_TRUE(world->loadSceneNow("Play0"));
  EXPECT_EQ(counting->decodes, 0);

  ASSERT_TRUE(fe->frame(kDt));
  const std::set<Texture*> shown = textures(true);
  std::set<Texture*> hiddenOnly;
  for (Texture* t : textures(false))
    if (!shown.count(t)) hiddenOnly.insert(t);
  ASSERT_GE(hiddenOnly.size(), 10u);  // the later groups, the flowers, the success screen
  int decodedShown = 0;
  for (Texture* t : shown) decodedShown += t->decoded() ? 1 : 0;
  for (Texture* t : hiddenOnly) EXPECT_FALSE(t->decoded()) << t->name();
  EXPECT_EQ(counting->decodes, decodedShown);
  EXPECT_GT(decodedShown, 0);
  EXPECT_LE(decodedShown, fe->lastDrawn());
  std::printf(
      "Play0's first frame: %d pictures decoded; %d drawn; %zu on shown renderers, %zu only on "
      "hidden ones\n",
      counting->decodes, fe->lastDrawn(), shown.size(), hiddenOnly.size());
  for (Texture* t : shown)
    if (!t->decoded()) std::printf("  shown, not decoded: %s\n", t->name().c_str());

  // The second step group shown: its cream tool is drawn, so decoded, in that frame.
  GameObject* gr2 = anyNamed("Gr2");
  GameObject* cream = anyNamed("Cream");
  ASSERT_TRUE(gr2 && cream);
  const auto creamTexture = cream->getComponent<SpriteRenderer>()->materialTexture();
  ASSERT_FALSE(creamTexture->decoded());
  const int before = counting->decodes;
  gr2->setActive(true);
  cream->setActive(true);
  ASSERT_TRUE(fe->frame(kDt));
  EXPECT_TRUE(creamTexture->decoded());
  EXPECT_GT(counting->decodes, before);
  // Nothing decodes twice.
  ASSERT_TRUE(fe->frame(kDt));
  int decodedNow = 0;
  for (Texture* t : textures(true)) decodedNow += t->decoded() ? 1 : 0;
  for (Texture* t : textures(false)) decodedNow += t->decoded() && !textures(true).count(t);
  EXPECT_EQ(counting->decodes, decodedNow);
}

}  // namespace
}  // namespace ov
