// The window as drawn: a sample scene built in code, read back pixel by pixel, under the
// software renderer (dummy video driver) and OpenGL (offscreen video driver).
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/world.h"
#include "engine/fx/particle_emitter.h"
#include "engine/fx/register.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "platform/sdl/front_end.h"
#include "sdl_test_support.h"

namespace ov {
namespace {

using test::near;
using test::pixelAt;
using test::Rgba;

// Window 500 x 500: the 0.6 view is 300 x 500 at x = 100, 50 pixels per world unit.
constexpr int kSide = 500;
constexpr float kUnit = 50;
constexpr int kTolerance = 4;

std::shared_ptr<Texture> solid(int w, int h, Color c) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->setPixel(x, y, c);
  t->apply();
  return t;
}

// The window pixel of a world point.
int wx(float x) {
  return static_cast<int>(kSide / 2 + x * kUnit);
}
int wy(float y) {
  return static_cast<int>(kSide / 2 - y * kUnit);
}

class WindowTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    world.device().setEcho(false);
    registerRender(world);
    registerFx(world);
    std::string err;
    if (!open(kSide, kSide, err))
      GTEST_SKIP() << GetParam() << " video driver unavailable: " << err;
  }

  // A new window of that size. (The offscreen driver keeps a window's first size for
  // drawing, so a test of other sizes opens other windows rather than resizing one.)
  bool open(int width, int height, std::string& err) {
    fe.reset();
    test::useDrivers(GetParam());
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.sound = false;
    fe = FrontEnd::open(world, o, err);
    return fe != nullptr;
  }

  SpriteRenderer& add(const std::string& name, std::shared_ptr<Texture> t, Vec3 at,
                      float pixelsPerUnit = 100, int order = 0) {
    GameObject& o = world.create(name);
    o.setPosition(at);
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = Sprite::whole(std::move(t), pixelsPerUnit);
    r.sortingOrder = order;
    return r;
  }

  Image frame() {
    EXPECT_TRUE(fe->pollEvents());
    world.frame(1 / 60.f);
    fe->draw();
    Image image;
    std::string err;
    EXPECT_TRUE(fe->readPixels(image, err)) << err;
    fe->present();
    return image;
  }

  World world;
  std::unique_ptr<FrontEnd> fe;
};

const Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255},
    kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

TEST_P(WindowTest, SpritesStandWhereTheCameraPutsThemBetweenBars) {
  // A background larger than the view, white where the view is and blue outside it: the bars
  // take the white of the view's edge and never show the blue overhang.
  auto wide = solid(16, 16, {1, 1, 1, 1});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 4; ++x) {
      wide->setPixel(x, y, {0, 0, 1, 1});
      wide->setPixel(15 - x, y, {0, 0, 1, 1});
    }
  wide->apply();
  add("background", wide, {0, 0, 5}, 1, -1);
  add("red", solid(100, 100, {1, 0, 0, 1}), {-1.5f, 2});
  SpriteRenderer& blue = add("blue", solid(100, 100, {0, 0, 1, 1}), {1.5f, -2});
  blue.color.a = 0.5f;
  const Image image = frame();
  ASSERT_EQ(image.width, kSide);
  ASSERT_EQ(image.height, kSide);

  struct Case {
    const char* what;
    int x, y;
    Rgba want;
  };
  const Case cases[] = {
      {"left bar", 50, 250, kWhite},
      {"right bar", 450, 250, kWhite},
      {"left bar's outer edge", 1, 10, kWhite},
      {"left bar's inner edge", 98, 10, kWhite},
      {"view's left edge", 102, 10, kWhite},
      {"view's right edge", 397, 490, kWhite},
      {"right bar's inner edge", 402, 490, kWhite},
      {"red sprite's centre", wx(-1.5f), wy(2), kRed},
      {"red sprite, near its right edge", wx(-1.5f) + 22, wy(2), kRed},
      {"just right of the red sprite", wx(-1.5f) + 28, wy(2), kWhite},
      {"half-transparent blue over white", wx(1.5f), wy(-2), {127, 127, 255, 255}},
  };
  for (const Case& c : cases) {
    const Rgba got = pixelAt(image, c.x, c.y);
    EXPECT_TRUE(near(got, c.want, kTolerance))
        << c.what << " at " << c.x << ", " << c.y << ": " << test::text(got) << " instead of "
        << test::text(c.want);
  }
}

TEST_P(WindowTest, BarsGoAboveAndBelowInAWideWindow) {
  std::string err;
  ASSERT_TRUE(open(600, 400, err)) << err;  // the view: 240 x 400 at x = 180
  // Half-transparent, the background hides nothing: the bars stay black.
  SpriteRenderer& bg = add("background", solid(4, 4, {0, 1, 0, 1}), {}, 0.25f);
  bg.color.a = 0.5f;
  Image image = frame();
  ASSERT_EQ(image.width, 600);
  EXPECT_TRUE(near(pixelAt(image, 170, 200), kBlack, 0));
  EXPECT_TRUE(near(pixelAt(image, 190, 200), {0, 127, 0, 255}, kTolerance));
  EXPECT_TRUE(near(pixelAt(image, 430, 200), kBlack, 0));
  // Opaque, it covers the view: the bars take its green.
  bg.color.a = 1;
  image = frame();
  EXPECT_TRUE(near(pixelAt(image, 170, 200), kGreen, 0));
  EXPECT_TRUE(near(pixelAt(image, 190, 200), kGreen, kTolerance));
  EXPECT_TRUE(near(pixelAt(image, 410, 200), kGreen, kTolerance));
  EXPECT_TRUE(near(pixelAt(image, 430, 200), kGreen, 0));

  ASSERT_TRUE(open(300, 700, err)) << err;  // the view: 300 x 500 at y = 100
  const Image tall = frame();
  ASSERT_EQ(tall.height, 700);
  EXPECT_TRUE(near(pixelAt(tall, 150, 90), kGreen, 0));
  EXPECT_TRUE(near(pixelAt(tall, 150, 110), kGreen, kTolerance));
  EXPECT_TRUE(near(pixelAt(tall, 150, 590), kGreen, kTolerance));
  EXPECT_TRUE(near(pixelAt(tall, 150, 610), kGreen, 0));
}

// A background of three columns (red, white, blue) that just spans the view: in a wide window
// the left bar is red and the right bar blue, and a sprite under the background is not drawn.
TEST_P(WindowTest, BarsTakeTheColourOfTheBackgroundsEdgeAndHiddenSpritesAreSkipped) {
  std::string err;
  ASSERT_TRUE(open(600, 400, err)) << err;  // the view: 240 x 400 at x = 180, 40 px a unit
  auto cols = solid(3, 1, {1, 1, 1, 1});
  cols->setPixel(0, 0, {1, 0, 0, 1});
  cols->setPixel(2, 0, {0, 0, 1, 1});
  cols->apply();
  // 3 x 1 pixels at 0.5 pixels a unit: 6 x 2 world units, stretched to 10 high.
  SpriteRenderer& bg = add("background", cols, {}, 0.5f, 0);
  bg.gameObject().setLocalScale({1, 5, 1});
  add("under", solid(10, 10, {0, 1, 0, 1}), {}, 100, -1);
  const Image image = frame();
  EXPECT_TRUE(near(pixelAt(image, 10, 200), kRed, 0));
  EXPECT_TRUE(near(pixelAt(image, 178, 390), kRed, 0));
  EXPECT_TRUE(near(pixelAt(image, 300, 200), kWhite, kTolerance));
  EXPECT_TRUE(near(pixelAt(image, 590, 10), kBlue, 0));
  EXPECT_EQ(fe->lastDrawn(), 1);
}

// A picture drawn smaller than its own size: from its second frame on at that size it is drawn
// from a copy resampled once at the window's scale, which looks like the first frame's
// resampling on the GPU within a small tolerance; a picture whose size changes every frame
// gets no copy.
TEST_P(WindowTest, ScaledPicturesAreResampledOnceAndLookTheSame) {
  auto t = Texture::create(60, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) t->setPixel(x, y, {x / 120.f, y / 120.f, 0.5f, 1});
  t->apply();
  SpriteRenderer& r = add("gradient", t, {0.013f, 0.27f}, 100);  // 30 x 30 window pixels
  const Image first = frame();
  frame();
  const Image copied = frame();
  EXPECT_EQ(fe->textures().stats().rescales, 1u);
  int worst = 0;
  for (int y = wy(0.27f) - 14; y <= wy(0.27f) + 14; ++y)
    for (int x = wx(0.013f) - 14; x <= wx(0.013f) + 14; ++x) {
      const Rgba a = pixelAt(first, x, y), b = pixelAt(copied, x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  EXPECT_LE(worst, 6) << "the copy differs from the GPU's resampling by " << worst;

  // Tweened: a new size every frame, never copied again.
  for (int i = 1; i <= 5; ++i) {
    r.gameObject().setLocalScale({1 + i * 0.05f, 1 + i * 0.05f, 1});
    frame();
  }
  EXPECT_EQ(fe->textures().stats().rescales, 1u);

  // Settling at new sizes: a copy for each up to the limit, then none until the window's size
  // changes (dropScaledCopies) and the counts start afresh.
  auto settle = [&](float scale) {
    r.gameObject().setLocalScale({scale, scale, 1});
    for (int i = 0; i < 3; ++i) frame();
  };
  for (float scale : {0.5f, 0.6f, 0.7f, 0.8f, 0.9f}) settle(scale);
  EXPECT_EQ(fe->textures().stats().rescales, 4u);
  fe->textures().dropScaledCopies();
  settle(1.1f);
  EXPECT_EQ(fe->textures().stats().rescales, 5u);
}

// A 2 x 1 picture, red on the left, green on the right, drawn 2 x 1 world units (100 x 50
// window pixels) at the origin, then turned and mirrored.
TEST_P(WindowTest, RotationAndFlipsTurnThePicture) {
  auto t = Texture::create(2, 1);
  t->setPixel(0, 0, {1, 0, 0, 1});
  t->setPixel(1, 0, {0, 1, 0, 1});
  t->apply();
  SpriteRenderer& r = add("pair", t, {}, 1);
  struct Case {
    const char* what;
    float rotation;
    bool flipX, flipY;
    float scaleX;
    // Colours 40 window pixels from the centre: left, right, above, below.
    Rgba left, right, above, below;
  };
  const Case cases[] = {
      {"upright", 0, false, false, 1, kRed, kGreen, kBlack, kBlack},
      {"flipped in x", 0, true, false, 1, kGreen, kRed, kBlack, kBlack},
      {"flipped in y", 0, false, true, 1, kRed, kGreen, kBlack, kBlack},
      {"negative x scale", 0, false, false, -1, kGreen, kRed, kBlack, kBlack},
      {"both mirrors cancel", 0, true, false, -1, kRed, kGreen, kBlack, kBlack},
      {"turned 90 degrees", 90, false, false, 1, kBlack, kBlack, kGreen, kRed},
      {"turned -90 degrees", -90, false, false, 1, kBlack, kBlack, kRed, kGreen},
      {"turned 180 degrees", 180, false, false, 1, kGreen, kRed, kBlack, kBlack},
      {"turned 90 and flipped in x", 90, true, false, 1, kBlack, kBlack, kRed, kGreen},
  };
  for (const Case& c : cases) {
    r.gameObject().setRotation(c.rotation);
    r.gameObject().setLocalScale({c.scaleX, 1, 1});
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    const Image image = frame();
    const int cx = wx(0), cy = wy(0);
    EXPECT_TRUE(near(pixelAt(image, cx - 40, cy), c.left, kTolerance)) << c.what << ": left";
    EXPECT_TRUE(near(pixelAt(image, cx + 40, cy), c.right, kTolerance)) << c.what << ": right";
    EXPECT_TRUE(near(pixelAt(image, cx, cy - 40), c.above, kTolerance)) << c.what << ": above";
    EXPECT_TRUE(near(pixelAt(image, cx, cy + 40), c.below, kTolerance)) << c.what << ": below";
  }
}

TEST_P(WindowTest, PivotAndParentsPlaceTheSprite) {
  GameObject& parent = world.create("parent");
  parent.setPosition({1, 1});
  parent.setLocalScale({2, 2, 1});
  auto& r = world.create("child", &parent).addComponent<SpriteRenderer>();
  // 0.5 x 0.5 units, pivot at its lower-left corner: scaled 2x it covers (1..2, 1..2).
  r.sprite = Sprite::create(solid(50, 50, {1, 0, 0, 1}), {0, 0, 50, 50}, Pivot{0, 0});
  const Image image = frame();
  EXPECT_TRUE(near(pixelAt(image, wx(1.5f), wy(1.5f)), kRed, kTolerance));
  EXPECT_TRUE(near(pixelAt(image, wx(0.9f), wy(1.5f)), kBlack, kTolerance));
  EXPECT_TRUE(near(pixelAt(image, wx(1.5f), wy(2.1f)), kBlack, kTolerance));
}

TEST_P(WindowTest, DrawingOrderFollowsLayerThenOrderThenDepth) {
  // Each case: two full-size squares at the origin; `first` is made first.
  struct Case {
    const char* what;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    Rgba top;
  };
  const Case cases[] = {
      {"later object on top", "Default", 0, 0, "Default", 0, 0, kBlue},
      {"higher order on top", "Default", 1, 0, "Default", 0, 0, kRed},
      {"nearer z on top", "Default", 0, -1, "Default", 0, 0, kRed},
      {"later layer beats order", "UI", 0, 0, "Default", 5, 0, kRed},
  };
  for (const Case& c : cases) {
    world.shutdown();
    SpriteRenderer& a = add("a", solid(100, 100, {1, 0, 0, 1}), {0, 0, c.zA});
    a.setSortingLayer(c.layerA);
    a.sortingOrder = c.orderA;
    SpriteRenderer& b = add("b", solid(100, 100, {0, 0, 1, 1}), {0, 0, c.zB});
    b.setSortingLayer(c.layerB);
    b.sortingOrder = c.orderB;
    const Image image = frame();
    EXPECT_TRUE(near(pixelAt(image, wx(0), wy(0)), c.top, kTolerance)) << c.what;
  }
}

TEST_P(WindowTest, MaterialTextureAndTintReplaceTheSpritesPicture) {
  SpriteRenderer& r = add("square", solid(100, 100, {1, 0, 0, 1}), {});
  r.setMaterialTexture(solid(100, 100, {1, 1, 1, 1}));
  r.color = {1, 1, 0, 1};
  EXPECT_TRUE(near(pixelAt(frame(), wx(0), wy(0)), kYellow, kTolerance));
  r.setMaterialTexture(nullptr);
  r.color = {1, 1, 1, 1};
  EXPECT_TRUE(near(pixelAt(frame(), wx(0), wy(0)), kRed, kTolerance));
}

TEST_P(WindowTest, ChangedPixelsUploadOnlyTheirRectangle) {
  auto t = solid(100, 100, {1, 0, 0, 1});
  add("square", t, {});
  frame();
  const auto created = fe->textures().stats();
  EXPECT_EQ(created.created, 1u);
  EXPECT_EQ(created.uploadedPixels, 100u * 100u);

  frame();  // unchanged: nothing sent
  EXPECT_EQ(fe->textures().stats().uploads, created.uploads);

  // A 10 x 10 green patch in the upper-right quarter of the picture.
  for (int y = 80; y < 90; ++y)
    for (int x = 60; x < 70; ++x) t->setPixel(x, y, {0, 1, 0, 1});
  t->apply();
  const Image image = frame();
  EXPECT_EQ(fe->textures().stats().uploads, created.uploads + 1);
  EXPECT_EQ(fe->textures().stats().uploadedPixels, created.uploadedPixels + 100);
  EXPECT_TRUE(t->dirtyRect().empty());
  // Texture pixel (65, 85) is 15 pixels right of and 35 above the picture's centre: at 50
  // window pixels per 100 texture pixels, 7.5 right and 17.5 up.
  EXPECT_TRUE(near(pixelAt(image, wx(0) + 7, wy(0) - 17), kGreen, kTolerance));
  EXPECT_TRUE(near(pixelAt(image, wx(0) - 7, wy(0) - 17), kRed, kTolerance));
}

TEST_P(WindowTest, DestroyedTexturesAreForgotten) {
  SpriteRenderer& r = add("square", solid(8, 8, {1, 0, 0, 1}), {});
  frame();
  EXPECT_EQ(fe->textures().size(), 1u);
  r.sprite = Sprite::whole(solid(8, 8, {0, 1, 0, 1}));
  frame();
  fe->textures().prune();
  EXPECT_EQ(fe->textures().size(), 1u);
  EXPECT_EQ(fe->textures().stats().created, 2u);
}

// One particle standing still in the middle of the view: its emitter's sprite scaled to the
// particle's size (1 world unit, 50 window pixels), faded by its alpha, among the sprites in
// drawing order.
TEST_P(WindowTest, ParticlesDrawAsTheirEmittersSprite) {
  add("background", solid(4, 4, {1, 1, 1, 1}), {0, 0, 5}, 0.25f, -1);
  SpriteRenderer& cover = add("cover", solid(100, 100, {0, 0, 1, 1}), {2, 0});
  cover.setSortingLayer("UI");
  GameObject& o = world.create("sparkle");
  o.setPosition({1.5f, 0});
  auto& e = o.addComponent<ParticleEmitter>();
  e.sprite = Sprite::whole(solid(10, 20, {1, 1, 1, 1}));  // taller than wide
  e.burst = 1;
  e.rate = 0;
  e.duration = 0;
  e.lifetime = 100;
  e.speedMin = e.speedMax = 0;
  e.sizeStart = e.sizeEnd = 1;
  e.alphaStart = e.alphaEnd = 0.5f;
  e.color = {1, 0, 0, 1};
  e.play();
  frame();
  const Image image = frame();
  ASSERT_EQ(e.particles().size(), 1u);
  struct Case {
    const char* what;
    int x, y;
    Rgba want;
  };
  const Case cases[] = {
      {"the particle: half-transparent red over white", wx(1.5f) - 5, wy(0), {255, 127, 127, 255}},
      {"its top: the larger side is the size", wx(1.5f) - 5, wy(0) - 22, {255, 127, 127, 255}},
      {"above it", wx(1.5f) - 5, wy(0) - 28, kWhite},
      {"beside it: half as wide as tall", wx(1.5f) - 15, wy(0), kWhite},
      {"under the UI sprite", wx(1.5f) + 5, wy(0), kBlue},
  };
  for (const Case& c : cases) {
    const Rgba got = pixelAt(image, c.x, c.y);
    EXPECT_TRUE(near(got, c.want, kTolerance))
        << c.what << ": " << test::text(got) << " instead of " << test::text(c.want);
  }
}

TEST_P(WindowTest, ScreenshotIsThePNGOfTheWindow) {
  add("red", solid(100, 100, {1, 0, 0, 1}), {});
  frame();
  world.frame(1 / 60.f);
  fe->draw();
  const auto file = std::filesystem::temp_directory_path() /
                    ("ovelspire_shot_" + std::to_string(getpid()) + ".png");
  std::string err;
  ASSERT_TRUE(fe->saveScreenshot(file.string(), err)) << err;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, kSide);
  EXPECT_EQ(rgba->h, kSide);
  auto px = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(near(px(wx(0), wy(0)), kRed, kTolerance));
  EXPECT_TRUE(near(px(20, 20), kBlack, 0));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(file);
  EXPECT_FALSE(fe->saveScreenshot("/nonexistent-folder/shot.png", err));
  EXPECT_NE(err.find("nonexistent-folder"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowTest, ::testing::ValuesIn(test::windowDrivers()),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace ov
