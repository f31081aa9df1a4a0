// The test ad network's adverts in the window: drawn over the game, labelled, and closed by a
// tap on the interstitial's close button; presses on adverts never reach the game.
#include "engine/ads/ads.h"

#include <gtest/gtest.h>

#include "engine/ads/register.h"
#include "engine/core/world.h"
#include "platform/sdl/bitmap_font.h"
#include "platform/sdl/front_end.h"
#include "sdl_test_support.h"

namespace ov {
namespace {

using test::near;
using test::pixelAt;
using test::Rgba;

SDL_Event click(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<int>(x);
  e.button.y = static_cast<int>(y);
  return e;
}

class AdsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.device().setEcho(false);
    registerAds(world);
    test::useDrivers("dummy");
    WindowOptions o;
    o.width = 800;  // the view: 600 x 1000 at x = 100
    o.height = 1000;
    o.vsync = false;
    o.sound = false;
    std::string err;
    fe = FrontEnd::open(world, o, err);
    ASSERT_TRUE(fe) << err;
    network = Ads::testNetwork(world);
    ASSERT_NE(network, nullptr);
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

  void tap(float x, float y) {
    SDL_Event down = click(SDL_MOUSEBUTTONDOWN, x, y), up = click(SDL_MOUSEBUTTONUP, x, y);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
  }

  // True when some pixel of the box is the label's dark ink.
  static bool hasInk(const Image& image, const WindowBox& b) {
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.h); ++y)
      for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); ++x)
        if (near(pixelAt(image, x, y), {20, 20, 20, 255}, 2)) return true;
    return false;
  }

  World world;
  std::unique_ptr<FrontEnd> fe;
  TestAdNetwork* network = nullptr;
};

const Rgba kAdYellow{255, 236, 140, 255};

TEST_F(AdsWindowTest, BannerShowsAcrossTheTopOfTheViewAndKeepsItsPresses) {
  auto banner = Ads::network(world)->createBanner("unit", AdSize::SmartBanner, AdPosition::Top);
  banner->load({});
  network->fillNow();
  const Image image = frame();
  const AdLayout l = layoutAds(network, fe->drawFit().box);
  ASSERT_TRUE(l.banner);
  EXPECT_FLOAT_EQ(l.bannerBox.x, 100);
  EXPECT_FLOAT_EQ(l.bannerBox.y, 0);
  EXPECT_FLOAT_EQ(l.bannerBox.w, 600);
  EXPECT_NEAR(l.bannerBox.h, 600 * 50 / 360.f, 1e-3);
  EXPECT_TRUE(near(pixelAt(image, 105, 10), kAdYellow, 2));
  EXPECT_TRUE(near(pixelAt(image, 50, 10), {0, 0, 0, 255}, 0));  // the bar stays black
  EXPECT_TRUE(hasInk(image, {250, 20, 300, 40}));                // "TEST AD"

  tap(400, 40);
  frame();
  EXPECT_FALSE(world.input().pointerDown);
  tap(400, 500);  // below the banner: the game's
  frame();
  EXPECT_TRUE(world.input().pointerDown);

  banner->hide();
  EXPECT_TRUE(near(pixelAt(frame(), 105, 10), {0, 0, 0, 255}, 0));
}

TEST_F(AdsWindowTest, InterstitialCoversTheGameUntilItsCloseButtonIsTapped) {
  auto ad = Ads::network(world)->createInterstitial("unit");
  int closed = 0;
  ad->setOnClosed([&] { ++closed; });
  ad->load({});
  network->fillNow();
  ad->show();
  ASSERT_NE(network->showingInterstitial(), nullptr);
  const Image image = frame();
  const AdLayout l = layoutAds(network, fe->pointerFit().box);
  ASSERT_TRUE(l.interstitial);
  EXPECT_TRUE(hasInk(image, {200, 400, 400, 120}));  // "TEST AD" on the panel
  EXPECT_TRUE(near(pixelAt(image, 400, 100), {40, 60, 120, 255}, 2));

  // A tap elsewhere is the advert's: the game sees nothing and the advert stays.
  tap(400, 500);
  frame();
  EXPECT_FALSE(world.input().pointerDown);
  EXPECT_EQ(closed, 0);
  // Pressing the close button and letting go elsewhere is no tap.
  SDL_Event down = click(SDL_MOUSEBUTTONDOWN, l.closeButton.x + 5, l.closeButton.y + 5);
  SDL_Event up = click(SDL_MOUSEBUTTONUP, 400, 500);
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  frame();
  EXPECT_EQ(closed, 0);

  tap(l.closeButton.x + l.closeButton.w / 2, l.closeButton.y + l.closeButton.h / 2);
  frame();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(network->showingInterstitial(), nullptr);
  EXPECT_FALSE(world.input().pointerDown);
  EXPECT_FALSE(world.input().pointerHeld);
  EXPECT_TRUE(near(pixelAt(frame(), 400, 100), {0, 0, 0, 255}, 0));
}

TEST(BitmapFontTest, GlyphsAndLayout) {
  EXPECT_EQ(BitmapFont::width(""), 0);
  EXPECT_EQ(BitmapFont::width("AD"), 11);
  EXPECT_EQ(BitmapFont::glyph('a'), BitmapFont::glyph('A'));
  EXPECT_NE(BitmapFont::glyph('A'), BitmapFont::glyph('B'));
  EXPECT_EQ(BitmapFont::glyph('~'), BitmapFont::glyph('`'));  // both unknown: a box
  EXPECT_TRUE(layoutText(" ", 0, 0, 1).empty());
  // "T": a full top row of five and six more down the middle column, at scale 2.
  const auto t = layoutText("T", 10, 20, 2);
  ASSERT_EQ(t.size(), 11u);
  EXPECT_FLOAT_EQ(t[0].x, 10);
  EXPECT_FLOAT_EQ(t[0].y, 20);
  EXPECT_FLOAT_EQ(t.back().x, 14);
  EXPECT_FLOAT_EQ(t.back().y, 32);
  // The second character starts one advance to the right.
  EXPECT_FLOAT_EQ(layoutText(" T", 0, 0, 1)[0].x, BitmapFont::kAdvance);
}

}  // namespace
}  // namespace ov
