// Edge cases of the promotion tiles and the policy popups, on catalogue entries made in code and
// an online flag set by hand (the probe component is disabled, so it never runs).
#include "engine/ads/ads.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/ads/my_ads_manager.h"
#include "game/policy/privacy_manager.h"
#include "game/promotion/app_in_app_ads.h"
#include "game/promotion/app_in_app_getter.h"
#include "game/promotion/load_xml_image.h"
#include "game/promotion/test_connect.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

// Stands in for the publisher's downloads: tests push catalogue entries themselves and set
// Connected by hand. The probe component is disabled, since a running probe would overwrite that
// flag.
class TilesTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    build(R"({"objects": [{"name": "LoadAdsApp", "components": [
      {"type": "TestConnect", "enabled": false}, {"type": "LoadXmlImage"}]}]})");
    connect()->Connected = true;
  }
  TestConnect* connect() { return named("LoadAdsApp").getComponent<TestConnect>(); }
  // Gives a blank texture of the wanted size as one whole sprite. The tests look at rectangles and
  // links, so the pixels do not matter.
  std::shared_ptr<Sprite> sheet(int w, int h) {
    auto t = Texture::create(w, h);
    t->setName("sheet");
    return Sprite::whole(t);
  }
  // A zone of length 1 keeps the entry in slot 0, the slot the getter hands out, and a repeated
  // call replaces it.
  void zoneAC(const std::string& ids, std::shared_ptr<Sprite> s) {
    AppInAppGetter::SetLengthGameZoneAC(w(), 1);
    AppInAppGetter::PushGame_ZoneAC(w(), ids, std::move(s));
  }
  // The collider starts disabled, so finding it disabled later means that the tile has not become
  // tappable.
  void tile() {
    build(R"({"objects": [{"name": "Tile", "components": [
      {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [1, 1], "enabled": false},
      {"type": "AppInAppAds", "isFirst": true}]}]})");
  }
  AppInAppAds* ads() { return named("Tile").getComponent<AppInAppAds>(); }
  SpriteRenderer* render() { return named("Tile").getComponent<SpriteRenderer>(); }
};

TEST_F(TilesTest, MissingIdsShowTheirQuarterButOpenNothing) {
  zoneAC("com.a.zero,com.a.one", sheet(8, 6));
  tile();
  step();
  ASSERT_EQ(ads()->numberToshow, 1);
  ASSERT_NE(render()->sprite, nullptr);
  // An 8 by 6 sheet gives quarters of 4 by 3. Step 1 shows the bottom-left one, as y counts from
  // the bottom, and pairs it with id piece 2, but the list has just pieces 0 and 1.
  EXPECT_EQ(render()->sprite->rect(), (PixelRect{0, 0, 4, 3}));
  EXPECT_EQ(ads()->linkConnect, "");  // piece 2 does not exist
  // The picture is visible, so the tap does reach the tile; the empty id must then open neither a
  // store page nor the parental gate.
  tap(named("Tile").position());
  EXPECT_TRUE(w().device().openedURLs().empty());
  EXPECT_EQ(w().find("ParentalGate"), nullptr);
  EXPECT_TRUE(w().device().logged("store link: not a store id ''"));
  stepSeconds(2);  // steps 2, then 3: the top-left quarter with piece 0
  EXPECT_EQ(ads()->numberToshow, 3);
  EXPECT_EQ(render()->sprite->rect(), (PixelRect{0, 3, 4, 3}));
  EXPECT_EQ(ads()->linkConnect, "com.a.zero");
}

TEST_F(TilesTest, ASheetTooSmallForQuartersOrNoEntryShowsNothing) {
  tile();
  stepSeconds(1.5f);
  EXPECT_EQ(ads()->numberToshow, 0);
  // Halving a side of 1 pixel in whole numbers gives 0, so no quarter can be cut and the step
  // stays at 0.
  zoneAC("a,b,c,d", sheet(1, 1));
  stepSeconds(1.5f);
  EXPECT_EQ(ads()->numberToshow, 0);
  EXPECT_EQ(render()->sprite, nullptr);
  EXPECT_FALSE(named("Tile").getComponent<BoxCollider2D>()->enabled());
}

// Separates the two ways to stop the cycle: a pause freezes the step, while going offline also
// hides the picture and disables the collider in the next frame. Back online, the cycle goes on
// from the step it had reached, 1, to 2.
TEST_F(TilesTest, TheCycleStandsStillWhilePausedAndOfflineHidesAtOnce) {
  zoneAC("a,b,c,d", sheet(8, 8));
  tile();
  step();
  w().time().timeScale = 0;
  stepSeconds(3);
  EXPECT_EQ(ads()->numberToshow, 1);
  w().time().timeScale = 1;
  connect()->Connected = false;
  step();
  EXPECT_EQ(render()->sprite, nullptr);
  EXPECT_FALSE(named("Tile").getComponent<BoxCollider2D>()->enabled());
  stepSeconds(2);
  EXPECT_EQ(ads()->numberToshow, 1);  // offline: the step does not move
  connect()->Connected = true;
  stepSeconds(1);
  EXPECT_EQ(ads()->numberToshow, 2);
}

TEST_F(TilesTest, APromotionPictureCreatedBeforeItsDownloadStaysHidden) {
  build(R"({"objects": [{"name": "Promo", "components": [
    {"type": "SpriteRenderer"}, {"type": "XmlImage", "myXmlImage": "Promo", "isFirst": true}]}]})");
  // With no picture loaded yet, the object switches itself off as it is built.
  EXPECT_FALSE(named("Promo").activeSelf());
  auto* l = named("LoadAdsApp").getComponent<LoadXmlImage>();
  l->mySprite = sheet(4, 2);
  l->GooglePlayId = "com.a.promo";
  // Setting the picture later does not bring the object back, even after several frames; an object
  // built from now on finds the picture and stays active.
  step(3);
  EXPECT_FALSE(named("Promo").activeSelf());
  build(R"({"objects": [{"name": "Promo2", "components": [
    {"type": "SpriteRenderer"}, {"type": "XmlImage", "myXmlImage": "Promo2"}]}]})");
  EXPECT_TRUE(named("Promo2").activeSelf());
  // Compares pointers: the renderer shares the loader's sprite and holds no copy.
  EXPECT_EQ(named("Promo2").getComponent<SpriteRenderer>()->sprite, l->mySprite);
}

TEST_F(TilesTest, PolicyPopupsWithoutTheLoaderObjectAndOddButtonNumbers) {
  w().destroy(named("LoadAdsApp"));
  step();
  // Both popup fields name the same object, so a single check on "Pop" covers either of them being
  // opened.
  build(R"({"objects": [
    {"name": "Button", "active": true},
    {"name": "Pop", "active": false},
    {"name": "Frame", "active": true},
    {"name": "Policy", "components": [{"type": "RemoteControlPolicy", "BtPrivacy": "Button",
      "PopUpPolicy_destroy": "Pop", "PopUpPolicy2_dontDestroy": "Pop"}]},
    {"name": "Privacy", "components": [{"type": "PrivacyManager", "popPrivacy": "Pop",
      "framePrivacy": "Frame"}]}]})");
  step(3);
  // without "LoadAdsApp" the policy behaviour leaves everything as the scene has it
  EXPECT_TRUE(named("Button").activeSelf());
  EXPECT_FALSE(named("Pop").activeSelf());
  auto* pm = named("Privacy").getComponent<PrivacyManager>();
  EXPECT_TRUE(named("Frame").activeSelf());
  // Numbers outside the known buttons must change neither the objects nor the stored setting. The
  // valid number 1 afterwards shows that the buttons do work: it stores PrivacyFrame as 1 and
  // hides the frame.
  pm->TriggerButtons(5);
  pm->TriggerButtons(-1);
  EXPECT_FALSE(named("Pop").activeSelf());
  EXPECT_TRUE(named("Frame").activeSelf());
  EXPECT_EQ(w().settings().getInt("PrivacyFrame"), 0);
  pm->TriggerButtons(1);
  EXPECT_EQ(w().settings().getInt("PrivacyFrame"), 1);
  EXPECT_FALSE(named("Frame").activeSelf());
}

TEST_F(TilesTest, ADialogInASceneWithoutBannerLeavesTheBannerAlone) {
  build(R"({"objects": [{"name": "Ads", "components": [{"type": "MyAdsManager"}]}]})");
  step();
  auto* net = Ads::testNetwork(w());
  // The network needs a filled banner first, otherwise the later check for no visible banner would
  // pass without anything having been hidden.
  net->fillNow();
  MyAdsManager::ShowBanner(w());
  build(R"({"objects": [{"name": "Dialog", "active": false},
    {"name": "Cam", "components": [{"type": "FullScreen", "DialogQuit": "Dialog",
      "EnableBanner": false}]}]})");
  step();  // its start hides the banner: EnableBanner is clear
  EXPECT_EQ(net->visibleBanner(), nullptr);
  // Shows the banner again after the scene start hid it, so that the check at the end can tell
  // whether opening the dialog touches it.
  MyAdsManager::ShowBanner(w());
  // The back key is down for a single frame, which opens the dialog and stops game time.
  w().input().backDown = true;
  step();
  w().input().backDown = false;
  EXPECT_TRUE(named("Dialog").activeSelf());
  EXPECT_EQ(w().time().timeScale, 0);
  EXPECT_NE(net->visibleBanner(), nullptr);  // unchanged
}

}  // namespace
}  // namespace ov::test
