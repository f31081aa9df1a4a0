#include "engine/render/texture.h"

#include <gtest/gtest.h>

namespace ov::test {
namespace {

uint8_t byteOf(float c) {
  return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

TEST(TextureCreate, RefusesSidesOutsideTheLimit) {
  struct Case {
    int w, h;
    bool ok;
  } cases[] = {{1, 1, true},
               {37, 23, true},
               {0, 5, false},
               {5, 0, false},
               {-3, 4, false},
               {Texture::kMaxSide, 1, true},
               {Texture::kMaxSide + 1, 1, false}};
  for (auto c : cases) EXPECT_EQ(Texture::create(c.w, c.h) != nullptr, c.ok) << c.w << "x" << c.h;
}

TEST(TextureCreate, FromImageChecksThePixelBuffer) {
  EXPECT_EQ(Texture::fromImage(Image{2, 2, std::vector<uint8_t>(15)}), nullptr);
  EXPECT_EQ(Texture::fromImage(Image{0, 0, {}}), nullptr);
  auto t = Texture::fromImage(Image{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}});
  ASSERT_NE(t, nullptr);
  // Image rows are top-down; a one-row picture has row 0 at the bottom either way.
  EXPECT_EQ(byteOf(t->getPixel(1, 0).r), 5);
}

TEST(TexturePixels, ImageRowsTopDownMeanRowZeroIsTheBottomRow) {
  // 1 x 2 picture: top pixel red, bottom pixel blue.
  auto t = Texture::fromImage(Image{1, 2, {255, 0, 0, 255, 0, 0, 255, 255}});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getPixel(0, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(t->getPixel(0, 1), (Color{1, 0, 0, 1}));
  // getPixels runs rows bottom to top.
  auto all = t->getPixels();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], (Color{0, 0, 1, 1}));
}

TEST(TexturePixels, WritesRoundToEightBitsAndClampChannels) {
  auto t = Texture::create(4, 3);
  t->setPixel(2, 1, {0.5f, 2.0f, -1.0f, 0.0f});
  const Color c = t->getPixel(2, 1);
  EXPECT_EQ(byteOf(c.r), 128);
  EXPECT_EQ(c.g, 1.0f);
  EXPECT_EQ(c.b, 0.0f);
  EXPECT_EQ(c.a, 0.0f);
  // A channel that is not zero never reads back as zero (the paint coverage counts on it).
  t->setPixel(0, 0, {0.003f, 0.003f, 0.003f, 0.003f});
  EXPECT_GT(t->getPixel(0, 0).r, 0.0f);
}

TEST(TexturePixels, ReadsOutsideClampToTheEdgeAndWritesOutsideAreIgnored) {
  auto t = Texture::create(3, 2);
  t->setPixel(0, 0, {1, 0, 0, 1});
  t->setPixel(2, 1, {0, 1, 0, 1});
  t->apply();
  t->clearDirty();
  EXPECT_EQ(t->getPixel(-5, -1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(t->getPixel(99, 7), (Color{0, 1, 0, 1}));
  const auto before = t->rgba();
  const uint64_t rev = t->revision();
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}}) t->setPixel(x, y, {1, 1, 1, 1});
  t->apply();
  EXPECT_EQ(t->rgba(), before);
  EXPECT_TRUE(t->dirtyRect().empty());
  EXPECT_EQ(t->revision(), rev);
}

TEST(TexturePixels, SetPixelsTakesExactlyEveryPixel) {
  auto t = Texture::create(3, 2);
  EXPECT_FALSE(t->setPixels(std::vector<Color>(5, Color{1, 1, 1, 1})));
  EXPECT_EQ(t->getPixel(0, 0).a, 0.0f);
  std::vector<Color> px(6);
  for (int i = 0; i < 6; ++i) px[i] = {i / 10.0f, 0, 0, 1};
  ASSERT_TRUE(t->setPixels(px));
  EXPECT_EQ(byteOf(t->getPixel(2, 0).r), byteOf(0.2f));  // index y * w + x = 2
  EXPECT_EQ(byteOf(t->getPixel(0, 1).r), byteOf(0.3f));
}

class DirtyRect : public ::testing::Test {
 protected:
  void SetUp() override {
    t = Texture::create(64, 32);
    t->clearDirty();  // the first upload of a new texture
  }
  void paint(int x0, int y0, int w, int h) {
    for (int x = x0; x < x0 + w; ++x)
      for (int y = y0; y < y0 + h; ++y) t->setPixel(x, y, {1, 1, 1, 1});
  }
  std::shared_ptr<Texture> t;
};

TEST_F(DirtyRect, NewTextureIsWhollyDirtyAtRevisionOne) {
  auto fresh = Texture::create(5, 7);
  EXPECT_EQ(fresh->dirtyRect(), (PixelRect{0, 0, 5, 7}));
  EXPECT_EQ(fresh->revision(), 1u);
}

TEST_F(DirtyRect, WritesCountOnlyOnceApplied) {
  paint(10, 4, 3, 2);
  EXPECT_TRUE(t->dirtyRect().empty());
  EXPECT_EQ(t->revision(), 1u);
  t->apply();
  EXPECT_EQ(t->dirtyRect(), (PixelRect{10, 4, 3, 2}));
  EXPECT_EQ(t->revision(), 2u);
}

TEST_F(DirtyRect, AppliesUniteUntilTheUploadClearsThem) {
  paint(1, 1, 2, 2);
  t->apply();
  paint(20, 10, 1, 5);
  t->apply();
  EXPECT_EQ(t->dirtyRect(), (PixelRect{1, 1, 20, 14}));
  EXPECT_EQ(t->revision(), 3u);
  t->clearDirty();
  EXPECT_TRUE(t->dirtyRect().empty());
  t->apply();  // nothing written: no new revision
  EXPECT_EQ(t->revision(), 3u);
  paint(63, 31, 1, 1);
  t->apply();
  EXPECT_EQ(t->dirtyRect(), (PixelRect{63, 31, 1, 1}));
}

TEST_F(DirtyRect, SetPixelsDirtiesEverything) {
  ASSERT_TRUE(t->setPixels(std::vector<Color>(64 * 32)));
  t->apply();
  EXPECT_EQ(t->dirtyRect(), t->bounds());
}

TEST_F(DirtyRect, RegionCopiesTopRowFirstLikeTheStorage) {
  t->setPixel(5, 7, {1, 0, 0, 1});  // bottom-left of the region
  t->setPixel(6, 8, {0, 1, 0, 1});  // top-right
  t->apply();
  const PixelRect r = t->dirtyRect();
  ASSERT_EQ(r, (PixelRect{5, 7, 2, 2}));
  std::vector<uint8_t> staging;
  EXPECT_EQ(t->copyRegion(r, staging), r);
  ASSERT_EQ(staging.size(), 16u);
  EXPECT_EQ(staging[4 + 1], 255);  // first row (the top, y = 8), second pixel: green
  EXPECT_EQ(staging[8 + 0], 255);  // second row (y = 7), first pixel: red
  // The same region as storage rows, counted from the top of the 32-row texture.
  const PixelRect s = t->storageRect(r);
  EXPECT_EQ(s, (PixelRect{5, 32 - 7 - 2, 2, 2}));
  EXPECT_EQ(t->rgba()[(static_cast<size_t>(s.y) * 64 + 6) * 4 + 1], 255);
  // Regions are clipped to the picture.
  EXPECT_EQ(t->copyRegion({60, 30, 10, 10}, staging), (PixelRect{60, 30, 4, 2}));
  EXPECT_EQ(staging.size(), 4u * 2 * 4);
}

TEST_F(DirtyRect, CloneIsIndependentAndWhollyDirty) {
  t->setName("mask");
  t->setPixel(3, 3, {1, 1, 1, 1});
  t->apply();
  auto c = t->clone();
  EXPECT_EQ(c->name(), "mask");
  EXPECT_EQ(c->dirtyRect(), c->bounds());
  c->setPixel(3, 3, {0, 0, 0, 0});
  EXPECT_EQ(t->getPixel(3, 3).a, 1.0f);
}

}  // namespace
}  // namespace ov::test
