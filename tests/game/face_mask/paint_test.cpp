#include "game/face_mask/paint.h"

#include <random>

#include "engine/render/sprite_renderer.h"
#include "game/face_mask/clear_matla.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

constexpr Color kGreen{0.4f, 0.8f, 0.5f, 1};

// A w x h picture of one colour.
std::shared_ptr<Texture> solid(int w, int h, Color c) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->setPixel(x, y, c);
  t->apply();
  return t;
}

// Pixels of every kind: fully coloured, one channel at exactly 0 (each of the four), and
// transparent, in a pattern that changes from pixel to pixel.
std::shared_ptr<Texture> mixed(int w, int h, unsigned seed) {
  auto t = Texture::create(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c{0.2f + 0.1f * (x % 5), 0.3f, 0.6f, 0.9f};
      switch (rng() % 7) {
        case 0:
          c.r = 0;
          break;
        case 1:
          c.g = 0;
          break;
        case 2:
          c.b = 0;
          break;
        case 3:
          c.a = 0;
          break;
        case 4:
          c = {0, 0, 0, 0};
          break;
        default:
          break;
      }
      t->setPixel(x, y, c);
    }
  t->apply();
  return t;
}

class PaintTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    build(R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
  }
  // A Paint at `at` whose sprite shows `picture`.
  Paint& make(std::shared_ptr<Texture> picture, Vec3 at = {}, bool clearAwake = false) {
    shipped = picture;
    GameObject& o = w().create("Mask");
    o.setPosition(at);
    o.addComponent<SpriteRenderer>().sprite = Sprite::whole(picture);
    Paint& p = o.addComponent<Paint>();
    p.ClearAwake = clearAwake;
    return p;
  }
  static bool coloured(const Texture& t, int x, int y) {
    const Color c = t.getPixel(x, y);
    return c.r > 0 && c.g > 0 && c.b > 0 && c.a > 0;
  }
  std::shared_ptr<Texture> shipped;
};

TEST_F(PaintTest, CreationCountsAndCopiesThePictureAndClearAwakeClearsItBeforeTheFirstFrame) {
  Paint& p = make(mixed(30, 20, 1), {}, true);
  const int count = MaskCanvas::countFullyColoured(*shipped);
  ASSERT_GT(count, 0);
  EXPECT_EQ(p.CountPixels, count);
  EXPECT_NE(p.texture, shipped);  // its own copy ...
  EXPECT_EQ(p.texture->rgba(), shipped->rgba());
  EXPECT_EQ(p.gameObject().getComponent<SpriteRenderer>()->materialTexture(), p.texture);
  EXPECT_FLOAT_EQ(p.CheckPixel(), 100);

  step();  // ClearAwake: every alpha 0, every colour kept
  EXPECT_EQ(p.CheckPixel(), 0);
  EXPECT_EQ(p.CountPixels, count);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const Color before = shipped->getPixel(x, y), now = p.texture->getPixel(x, y);
      EXPECT_EQ(now.a, 0);
      EXPECT_EQ(now.r, before.r);
      EXPECT_EQ(now.b, before.b);
    }
  EXPECT_EQ(MaskCanvas::countFullyColoured(*shipped), count);  // the shipped picture is intact
}

TEST_F(PaintTest, BrushRectangleUsesTruncationTowardsZeroAndIntegerHalves) {
  Paint& p = make(solid(20, 10, kGreen), {1, 2, 0});
  struct Case {
    const char* what;
    Vec3 centre;
    int w, h;
    PixelRect want;
  };
  const Case cases[] = {
      {"on the object", {1, 2}, 4, 2, {8, 4, 4, 2}},
      {"dx = -0.004 is offset 0", {0.996f, 2}, 4, 2, {8, 4, 4, 2}},
      {"dx = +0.009 is offset 0", {1.009f, 2}, 4, 2, {8, 4, 4, 2}},
      {"dx = -0.015 is offset -1", {0.985f, 2}, 4, 2, {7, 4, 4, 2}},
      {"dy = 0.035 is row offset 3", {1, 2.035f}, 4, 2, {8, 7, 4, 2}},
      {"width 5 covers 4 columns", {1, 2}, 5, 3, {8, 4, 4, 2}},
      {"width 1 covers nothing", {1, 2}, 1, 1, {10, 5, 0, 0}},
      {"far left: outside", {-5, 2}, 4, 2, {-592, 4, 4, 2}},
  };
  for (const Case& c : cases) {
    p.RectPaint_Width = c.w;
    p.RectPaint_Height = c.h;
    EXPECT_EQ(p.brushAt(c.centre), c.want) << c.what;
  }
}

TEST_F(PaintTest, DrawStampCopiesTheSourceUnderTheBrushOnlyAndUploadsThatRectangle) {
  Paint& p = make(solid(20, 10, kGreen), {0, 0, 0}, true);
  step();
  auto source = mixed(20, 10, 7);
  GameObject& tip = w().create("Tip");
  tip.setPosition({-0.004f, 0});
  p.SetTargetBegin(&tip);
  p.TargetTexture = source;
  p.RectPaint_Width = 5;
  p.RectPaint_Height = 4;
  p.texture->clearDirty();
  p.myType = Paint::PaintType::Draw;
  step();
  p.myType = Paint::PaintType::Default;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 8 && x < 12 && y >= 3 && y < 7;
      const Color c = p.texture->getPixel(x, y);
      if (inside)  // all four channels, even a transparent or black source pixel
        EXPECT_EQ(c, source->getPixel(x, y)) << x << "," << y;
      else
        EXPECT_EQ(c.a, 0) << x << "," << y;
    }
  EXPECT_EQ(p.texture->dirtyRect(), (PixelRect{8, 3, 4, 4}));
  EXPECT_EQ(p.colouredPixels(), MaskCanvas::countFullyColoured(*p.texture));
}

TEST_F(PaintTest, DefaultModePausedGameOrNoSourceChangeNothing) {
  Paint& p = make(solid(16, 16, kGreen), {}, true);
  step();
  p.RectPaint_Width = p.RectPaint_Height = 8;
  p.TargetTexture = shipped;
  const auto cleared = p.texture->rgba();
  const uint64_t rev = p.texture->revision();
  pointAt({0, 0});
  step(3);  // Default, whatever the pointer does
  press({0, 0});
  release();
  p.myType = Paint::PaintType::Draw;
  w().time().timeScale = 0;
  step(3);
  w().time().timeScale = 1;
  p.TargetTexture = nullptr;
  step(3);
  EXPECT_EQ(p.texture->rgba(), cleared);
  EXPECT_EQ(p.texture->revision(), rev);
  EXPECT_EQ(p.CheckPixel(), 0);

  p.TargetTexture = shipped;  // with the pointer as the brush
  step();
  EXPECT_FLOAT_EQ(p.CheckPixel(), 64 * 100.0f / 256);
}

TEST_F(PaintTest, ClearStampKeepsColoursAndLeavesTransparentPixelsAlone) {
  auto picture = mixed(12, 12, 3);
  Paint& p = make(picture);
  p.RectPaint_Width = p.RectPaint_Height = 40;  // more than the picture
  p.SetTargetBegin(&p.gameObject());
  p.myType = Paint::PaintType::Clear;
  step();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      Color want = picture->getPixel(x, y);
      want.a = 0;
      EXPECT_EQ(p.texture->getPixel(x, y), want);
    }
  EXPECT_EQ(p.CheckPixel(), 0);
  EXPECT_EQ(p.colouredPixels(), 0);
}

// A brush centred on each corner pixel covers the quarter that lies inside and nothing else;
// the running count follows, and the picture keeps its size and every other pixel.
TEST_F(PaintTest, StampsOnTheCornersWriteOnlyInsideThePicture) {
  Paint& p = make(solid(10, 8, kGreen), {}, true);
  step();
  auto source = solid(10, 8, {0.9f, 0.2f, 0.3f, 1});
  p.TargetTexture = source;
  p.RectPaint_Width = p.RectPaint_Height = 6;
  struct Corner {
    int cx, cy;
    PixelRect inside;
  };
  // Centre pixel (cx, cy) from an offset of (cx - 5, cy - 4) pixels.
  const Corner corners[] = {
      {0, 0, {0, 0, 3, 3}}, {9, 0, {6, 0, 4, 3}}, {0, 7, {0, 4, 3, 4}}, {9, 7, {6, 4, 4, 4}}};
  GameObject& tip = w().create("Tip");
  for (const Corner& c : corners) {
    p.ClearAll();
    tip.setPosition({(c.cx - 5 + (c.cx >= 5 ? 0.5f : -0.5f)) / 100,
                     (c.cy - 4 + (c.cy >= 4 ? 0.5f : -0.5f)) / 100, 0});
    p.PaintTexture(&tip);
    int painted = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool in = x >= c.inside.x && x < c.inside.x + c.inside.w && y >= c.inside.y &&
                        y < c.inside.y + c.inside.h;
        EXPECT_EQ(coloured(*p.texture, x, y), in) << c.cx << "," << c.cy << ": " << x << "," << y;
        painted += in ? 1 : 0;
      }
    EXPECT_EQ(p.colouredPixels(), painted);
    EXPECT_EQ(p.colouredPixels(), MaskCanvas::countFullyColoured(*p.texture));
  }
  EXPECT_EQ(p.texture->width(), 10);
  EXPECT_EQ(p.texture->rgba().size(), 10u * 8 * 4);
}

// The running count against a full recount after every one of thousands of random stamps in
// both modes, many of them across the edges and corners, from a source full of pixels with a
// channel at exactly 0, on a picture that is not centred at the origin.
TEST_F(PaintTest, RunningCountEqualsAFullRecountAfterEveryRandomStamp) {
  Paint& p = make(mixed(37, 23, 11), {0.5f, -0.25f, 0});
  auto source = mixed(37, 23, 12);
  p.TargetTexture = source;
  std::mt19937 rng(2024);
  // The picture spans x 0.315 .. 0.685 and y -0.365 .. -0.135; brushes reach 0.15 out.
  std::uniform_real_distribution<float> x(0.2f, 0.8f), y(-0.45f, -0.05f);
  std::uniform_int_distribution<int> side(0, 30);
  GameObject& tip = w().create("Tip");
  int mismatches = 0;
  for (int i = 0; i < 4000; ++i) {
    tip.setPosition({x(rng), y(rng), 0});
    p.RectPaint_Width = side(rng);
    p.RectPaint_Height = side(rng);
    if (rng() % 2)
      p.PaintTexture(&tip);
    else
      p.ClearTexure(&tip);
    if (i % 500 == 499) p.ClearAll();
    if (p.colouredPixels() != MaskCanvas::countFullyColoured(*p.texture)) ++mismatches;
    const float recount =
        static_cast<float>(MaskCanvas::countFullyColoured(*p.texture)) * 100.0f / p.CountPixels;
    if (p.CheckPixel() != recount) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(PaintTest, APictureWithNoColouredPixelReadsZeroAndSaysSoOnce) {
  Paint& p = make(solid(4, 4, {0, 0, 0, 0}));
  EXPECT_EQ(p.CountPixels, 0);
  EXPECT_EQ(p.CheckPixel(), 0);
  EXPECT_EQ(p.CheckPixel(), 0);
  int lines = 0;
  for (const std::string& l : w().device().logLines())
    if (l.find("no fully coloured pixel") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

// A painted picture is this object's own: a second copy of the same scene objects starts
// from the picture as shipped.
TEST_F(PaintTest, ANewStartBeginsFromThePictureAsShipped) {
  const char* scene = R"({"objects": [{"name": "Mask", "components": [
    {"type": "SpriteRenderer", "sprite": "art/level/mask_paint.png"},
    {"type": "Paint", "ClearAwake": true}]}]})";
  build(scene);
  step();
  Paint* p = named("Mask").getComponent<Paint>();
  const int count = p->CountPixels;
  ASSERT_GT(count, 1000);
  std::string err;
  auto shippedMask = w().assets().get<Texture>(w(), "art/level/mask_paint.png", err);
  ASSERT_TRUE(shippedMask) << err;
  EXPECT_NE(p->texture, shippedMask);
  EXPECT_EQ(named("Mask").getComponent<SpriteRenderer>()->sprite->texture(), p->texture);
  p->TargetTexture = shippedMask;
  p->RectPaint_Width = p->RectPaint_Height = 100;
  p->PaintTexture(&named("Mask"));
  EXPECT_GT(p->CheckPixel(), 5);
  w().destroy(named("Mask"));
  step();

  EXPECT_EQ(MaskCanvas::countFullyColoured(*shippedMask), count);  // the loaded picture as shipped
  build(scene);
  p = named("Mask").getComponent<Paint>();
  EXPECT_EQ(p->CountPixels, count);
  EXPECT_FLOAT_EQ(p->CheckPixel(), 100);
  step();
  EXPECT_EQ(p->CheckPixel(), 0);
}

// The level itself: a rub paints Play3's mask, the player leaves for Home and comes back, and
// the mask starts cleared again from the picture as shipped.
TEST_F(PaintTest, LeavingPlay3AndComingBackStartsFromTheShippedMask) {
  ASSERT_TRUE(w().loadSceneNow("Play3"));
  step();
  Paint* p = named("MaskPaint").getComponent<Paint>();
  const int count = p->CountPixels;
  EXPECT_EQ(p->CheckPixel(), 0);
  p->TargetTexture = named("Brush").getComponent<ClearMatla>()->TargetTexture;
  p->RectPaint_Width = p->RectPaint_Height = 120;
  p->PaintTexture(&named("MaskPaint"));
  EXPECT_GT(p->CheckPixel(), 20);

  ASSERT_TRUE(w().loadSceneNow("Home"));
  step();
  ASSERT_TRUE(w().loadSceneNow("Play3"));
  step();
  p = named("MaskPaint").getComponent<Paint>();
  EXPECT_EQ(p->CountPixels, count);
  EXPECT_EQ(p->CheckPixel(), 0);
  const auto& shipped = named("Brush").getComponent<ClearMatla>()->TargetTexture;
  EXPECT_EQ(MaskCanvas::countFullyColoured(*shipped), count);
}

}  // namespace
}  // namespace ov::test
