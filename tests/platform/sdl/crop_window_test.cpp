// Pictures drawn clipped to their visible texels look exactly as drawn whole: a scene of pictures
// with wide fully transparent margins (and half-transparent texels at the edge of what shows),
// moved by fractions of a pixel, magnified, shrunk, turned, mirrored both ways, tinted and
// faded, over a background, is drawn from its list built with the cut and without it; the two
// frames must be equal pixel for pixel, and the cut list must fill far fewer pixels. Under
// OpenGL only: the software renderer draws pictures whole (scene_drawer.h).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "platform/sdl/front_end.h"
#include "platform/sdl/texture_cache.h"
#include "sdl_test_support.h"

namespace ov {
namespace {

// A w x h picture, transparent but for a block from (x0, y0) of bw x bh: a colour ramp, its
// outermost ring half transparent.
std::shared_ptr<Texture> margined(int w, int h, int x0, int y0, int bw, int bh) {
  auto t = Texture::create(w, h);
  for (int y = y0; y < y0 + bh; ++y)
    for (int x = x0; x < x0 + bw; ++x) {
      const bool ring = x == x0 || y == y0 || x == x0 + bw - 1 || y == y0 + bh - 1;
      t->setPixel(x, y, {float(x - x0) / bw, float(y - y0) / bh, 0.6f, ring ? 0.5f : 1.0f});
    }
  t->apply();
  return t;
}

// The pixels the pictures over the background fill (their clip, or their whole placement).
double filled(const FrameList& f) {
  double n = 0;
  for (size_t i = 1; i < f.items.size(); ++i)
    n += double(f.items[i].bounds.w) * f.items[i].bounds.h;
  return n;
}

class CropWindowTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    world.device().setEcho(false);
    registerRender(world);
    test::useDrivers(GetParam());
    WindowOptions o;
    o.width = 600;  // the view's own size: every picture is drawn from its own texture
    o.height = 1000;
    o.vsync = false;
    o.sound = false;
    std::string err;
    fe = FrontEnd::open(world, o, err);
    if (!fe) GTEST_SKIP() << GetParam() << " video driver unavailable: " << err;
  }
  void TearDown() override {
    for (SDL_Texture* t : targets)
      if (t) SDL_DestroyTexture(t);
  }

  SpriteRenderer& add(std::shared_ptr<Texture> t, Vec3 at, float ppu, int order) {
    GameObject& o = world.create("p" + std::to_string(order));
    o.setPosition(at);
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = Sprite::whole(std::move(t), ppu);
    r.sortingOrder = order;
    return r;
  }

  Image drawn(const FrameList& f, int which) {
    SDL_Renderer* r = fe->renderer();
    if (!targets[which])
      targets[which] = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         f.width, f.height);
    SDL_SetRenderTarget(r, targets[which]);
    drawFrameArea(r, f, {0, 0, f.width, f.height});
    Image out{f.width, f.height, std::vector<uint8_t>(size_t(f.width) * f.height * 4)};
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), f.width * 4);
    SDL_SetRenderTarget(r, nullptr);
    return out;
  }

  World world;
  std::unique_ptr<FrontEnd> fe;
  SDL_Texture* targets[2] = {nullptr, nullptr};
};

TEST_P(CropWindowTest, CutPicturesDrawTheSamePixelsAsWholeOnes) {
  auto bg = Texture::create(6, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 6; ++x) bg->setPixel(x, y, {0.9f, 0.8f - y * 0.05f, 0.7f + x * 0.03f, 1});
  bg->apply();
  add(bg, {0, 0, 0}, 1, 0);  // the whole view, stretched
  struct Case {
    Vec3 at;
    float ppu, angle, sx, sy, alpha;
    Color tint;
  };
  const Case cases[] = {
      {{-1.5f, 3.2f}, 100, 0, 1, 1, 1, {1, 1, 1, 1}},              // as it is
      {{1.013f, 2.27f}, 43, 0, 1, 1, 1, {1, 1, 1, 1}},             // magnified, off the grid
      {{-1.2f, 0.4f}, 170, 0, 1, 1, 0.7f, {1, 0.5f, 0.5f, 1}},     // shrunk, faded, tinted
      {{1.3f, -0.6f}, 60, 31, 1, 1, 1, {1, 1, 1, 1}},              // turned
      {{-1.1f, -2.3f}, 70, 0, -1, 1, 1, {1, 1, 1, 1}},             // mirrored left to right
      {{1.2f, -3.1f}, 55, 117, 1, -1, 1, {1, 1, 1, 1}},            // upside down and turned
      {{0.05f, -0.9f}, 80, -12, -1.3f, 0.8f, 0.9f, {1, 1, 1, 1}},  // all of it
  };
  int order = 1;
  for (const Case& c : cases) {
    // The block sits off-centre in a picture three times its size.
    SpriteRenderer& r = add(margined(90, 60, 17, 21, 38, 23), c.at, c.ppu, order++);
    r.gameObject().setLocalRotation(c.angle);
    r.gameObject().setLocalScale({c.sx, c.sy, 1});
    r.color = c.tint;
    r.color.a = c.alpha;
  }
  // Magnified ten times: the linear filter reaches five pixels past the last visible texel.
  SpriteRenderer& big = add(margined(20, 16, 5, 4, 8, 6), {0.2f, 1.1f}, 8, order++);
  big.gameObject().setLocalRotation(8);
  world.frame(1 / 60.f);

  int w = 0, h = 0;
  SDL_GetRendererOutputSize(fe->renderer(), &w, &h);
  const ViewFit fit = fitView(world, float(w), float(h));
  const SDL_Rect clip{int(std::lround(fit.box.x)), int(std::lround(fit.box.y)),
                      int(std::lround(fit.box.w)), int(std::lround(fit.box.h))};
  FrameList cut, whole;
  buildFrame(fe->textures(), world, fit, clip, w, h, {}, true, cut);
  buildFrame(fe->textures(), world, fit, clip, w, h, {}, false, whole);
  ASSERT_EQ(cut.items.size(), whole.items.size());
  EXPECT_LT(filled(cut), 0.6 * filled(whole)) << "the margins are cut away";

  const Image a = drawn(cut, 0), b = drawn(whole, 1);
  long differ = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
  EXPECT_EQ(differ, 0) << "channels that differ between the cut and the whole pictures";
}

// OpenGL's drivers of the window tests (with OVELSPIRE_TEST_OFFSCREEN=1, under the test
// platform_sdl_opengl, whose LeakSanitizer is off for Mesa).
std::vector<const char*> openGlDrivers() {
  std::vector<const char*> d;
  for (const char* name : test::windowDrivers())
    if (std::string(name) != "dummy") d.push_back(name);
  return d;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CropWindowTest);
INSTANTIATE_TEST_SUITE_P(Drivers, CropWindowTest, ::testing::ValuesIn(openGlDrivers()),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return std::string(i.param);
                         });

}  // namespace
}  // namespace ov
