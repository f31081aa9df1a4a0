// A renderer's own copy of its texture: writes to it leave the loaded picture, the other
// sprites cut from it and the next visit of the scene untouched; the copy goes with its
// object.
#include <gtest/gtest.h>

#include "picture_world.h"

namespace ov::test {
namespace {

class OwnTexture : public PictureWorld {
 protected:
  void SetUp() override {
    PictureWorld::SetUp();
    writePNG("art/face.png", gradient(20, 10));
    writeText("scenes/paint.json", R"({"objects": [
        {"name": "mask", "components": [{"type": "SpriteRenderer", "sprite":
            {"texture": "art/face.png", "rect": [2, 1, 16, 8], "pivot": [0, 1], "name": "m"}}]},
        {"name": "other", "components": [{"type": "SpriteRenderer",
                                          "sprite": "art/face.png"}]},
        {"name": "tinted", "components": [{"type": "SpriteRenderer", "sprite": "art/face.png",
                                           "materialTexture": "art/face.png"}]}]})");
    w.setSceneFile("Paint", "scenes/paint.json");
  }
  SpriteRenderer& renderer(const std::string& name) {
    return *w.find(name)->getComponent<SpriteRenderer>();
  }
};

TEST_F(OwnTexture, PaintedCopyLeavesTheLoadedPictureAndTheNextVisitUntouched) {
  ASSERT_TRUE(w.loadSceneNow("Paint"));
  SpriteRenderer& mask = renderer("mask");
  const auto loaded = mask.sprite->texture();
  const Color original = loaded->getPixel(5, 5);
  EXPECT_FALSE(mask.ownsTexture());

  auto own = mask.ownTexture();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, loaded);
  EXPECT_TRUE(mask.ownsTexture());
  EXPECT_EQ(mask.ownTexture(), own);  // the same copy on every later call
  EXPECT_EQ(mask.sprite->texture(), own);
  EXPECT_EQ(mask.sprite->rect(), (PixelRect{2, 1, 16, 8}));
  EXPECT_EQ(mask.sprite->pivot(), (Pivot{0, 1}));
  EXPECT_EQ(mask.sprite->name(), "m");
  EXPECT_EQ(own->getPixel(5, 5), original);
  EXPECT_EQ(own->revision(), 1u);  // uploaded whole the first time it is drawn

  own->setPixel(5, 5, {0, 0, 0, 0});
  own->apply();
  EXPECT_EQ(loaded->getPixel(5, 5), original);
  EXPECT_EQ(renderer("other").sprite->texture(), loaded);

  // The material texture is what gets copied when there is one; the sprite stays.
  SpriteRenderer& tinted = renderer("tinted");
  const auto tintedSprite = tinted.sprite;
  auto ownMaterial = tinted.ownTexture();
  EXPECT_EQ(tinted.materialTexture(), ownMaterial);
  EXPECT_NE(ownMaterial, loaded);
  EXPECT_EQ(tinted.sprite, tintedSprite);

  // Replacing the sprite drops the ownership; the next call copies the new one.
  mask.sprite = renderer("other").sprite;
  EXPECT_FALSE(mask.ownsTexture());
  EXPECT_NE(mask.ownTexture(), own);

  // The copy is freed with its object at the end of the frame that destroys it.
  std::weak_ptr<Texture> gone = mask.materialTexture();
  std::weak_ptr<Texture> first = own;
  own.reset();
  EXPECT_TRUE(first.expired());  // replaced above: nothing holds the first copy
  w.destroy(*w.find("mask"));
  w.frame(1 / 60.f);
  EXPECT_TRUE(gone.expired());

  // The next visit draws the loaded picture as it was.
  ASSERT_TRUE(w.loadSceneNow("Paint"));
  EXPECT_EQ(renderer("mask").sprite->texture(), loaded);
  EXPECT_EQ(renderer("mask").sprite->texture()->getPixel(5, 5), original);
  EXPECT_FALSE(renderer("mask").ownsTexture());
}

TEST_F(OwnTexture, NothingToCopyAndCopiesOfTheObject) {
  ASSERT_EQ(
      build(R"({"objects": [{"name": "empty", "components": [{"type": "SpriteRenderer"}]}]})"), "");
  EXPECT_EQ(renderer("empty").ownTexture(), nullptr);
  EXPECT_FALSE(renderer("empty").ownsTexture());

  ASSERT_TRUE(w.loadSceneNow("Paint"));
  auto own = renderer("mask").ownTexture();
  GameObject* copy = w.instantiate(*w.find("mask"));
  ASSERT_NE(copy, nullptr);
  auto& r = *copy->getComponent<SpriteRenderer>();
  EXPECT_FALSE(r.ownsTexture());  // draws the original's copy until it takes its own
  auto second = r.ownTexture();
  EXPECT_NE(second, own);
  second->setPixel(0, 0, {1, 1, 1, 1});
  EXPECT_NE(own->getPixel(0, 0), second->getPixel(0, 0));
}

}  // namespace
}  // namespace ov::test
