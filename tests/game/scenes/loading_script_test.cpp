/*
 * Loads the real Loading scene with a test advert network and a chosen tuning, then checks how
 * many frames pass before Play0 opens, whether an interstitial is showing and what was logged. A
 * test that wants an advert ready fills it first; open() then builds the manager and policy
 * objects, writes the tuning and loads the scene. Frames are counted from the end of the scene's
 * first frame, 16 to a second. The last test checks loadingNumber() alone.
 */
#include "game/scenes/loading_script.h"

#include "engine/ads/ads.h"
#include "engine/ads/networks.h"
#include "engine/anim/animator.h"
#include "game/ads/my_ads_manager.h"
#include "game/policy/load_remote_policy.h"
#include "tests/game/promotion/promotion_world.h"

namespace ov::test {
namespace {

// Time is measured by the counting step() below; a test that called LevelWorld::step() itself
// would make framesToLevel() come out short.
class LoadingScriptTest : public PromotionWorld {
 protected:
  void SetUp() override {
    PromotionWorld::SetUp();
    // Adverts fill only when the test says so.
    auto net = std::make_unique<TestAdNetwork>(1000.f);
    // Taken before the move, which leaves net empty. The pointer is only borrowed, and each
    // SetUp() replaces it.
    ads = net.get();
    Ads::setNetwork(w(), std::move(net));
    fake().answerError(kMain, "offline");
    fake().answerError(kEnd, "offline");
  }
  // The run's persistent objects with this tuning (no LoadAdsApp when `withPolicy` is false),
  // then the real loading scene; returns after its first frame.
  void open(int caseToUse, int loadTime, int showTime, bool withPolicy = true) {
    build(R"({"objects": [{"name": "AdsManager", "survivesLoads": true,
      "components": [{"type": "MyAdsManager"}]}]})");
    if (withPolicy) {
      build(
          R"({"objects": [{"name": "LoadAdsApp", "components": [{"type": "LoadRemotePolicy"}]}]})");
      // The tuning goes in after the policy's first frame and before Loading is loaded, so the
      // scene's first frame already runs with it: with load time 0 the level opens in that very
      // frame.
      step();
      auto* p = LoadRemotePolicy::Of(w());
      p->cancelInvokes();  // no end record in these tests
      p->caseToUse = caseToUse;
      p->loadTime = loadTime;
      p->showTime = showTime;
    } else {
      step();
    }
    // Drops what the setup logged, so that later log checks speak of the loading scene.
    w().device().clearLog();
    ASSERT_TRUE(w().loadSceneNow("Loading"));
    step();
    startFrame = frameCount;
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      LevelWorld::step();
      ++frameCount;
    }
  }
  // Frames after the loading screen's first frame until a level is open; -1 after `max`.
  int framesToLevel(int max = 16 * 40) {
    // The scene is checked before each step, so a level opened by the first frame gives 0. The
    // default limit of 640 frames is 40 s, above the longest count here (30 s, 480 frames). Frames
    // a test stepped after open() are part of the result.
    for (int i = 0; i <= max; ++i) {
      if (w().sceneName() == "Play0") return frameCount - startFrame;
      step();
    }
    return -1;
  }
  bool interstitialShowing() { return ads->showingInterstitial() != nullptr; }
  Animator& flower() { return *named("LoadingFront").getComponent<Animator>(); }

  TestAdNetwork* ads = nullptr;
  int frameCount = 0, startFrame = 0;
};

constexpr int kSecond = 16;  // frames

TEST_F(LoadingScriptTest, CaseTwoWithoutAnAdvertOpensTheLevelAtTheEndOfTheCount) {
  for (int load : {5, 3, 1}) {
    SCOPED_TRACE(load);
    // The framework has already run SetUp() once; running it again gives each load time a new
    // network with no advert filled.
    SetUp();
    frameCount = 0;
    open(2, load, 2);
    EXPECT_TRUE(flower().enabled());
    // The speed falls as the count grows, 2 / 5 = 0.4 for five seconds and 2 for one.
    EXPECT_FLOAT_EQ(flower().speed, 2.0f / load);
    EXPECT_TRUE(named("Canvas").activeSelf());
    EXPECT_EQ(framesToLevel(), load * kSecond);
    EXPECT_TRUE(logged("Done Loading"));
    EXPECT_FALSE(interstitialShowing());
  }
}

TEST_F(LoadingScriptTest, CaseTwoShowsALoadedAdvertFromShowTimeOn) {
  struct Case {
    const char* what;
    int showTime;
    float fillAt;  // seconds after the first frame; < 0: loaded before the screen opens
    int frames;
  } cases[] = {
      {"loaded from the start", 2, -1, 2 * kSecond},
      {"show time 0, loaded", 0, -1, 0},
      {"loaded at 3.5 s", 2, 3.5f, 4 * kSecond},
      {"loaded after the count", 2, 6, 5 * kSecond},
  };
  // The advert is looked for on whole seconds: filled at 3.5 s (frame 56), it shows at the count
  // of 4 (frame 64). A fill at 6 s would be frame 96, but the level opens at frame 80 and ends the
  // loop first.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    frameCount = 0;
    build(R"({"objects": [{"name": "AdsManager", "survivesLoads": true,
      "components": [{"type": "MyAdsManager"}]}]})");
    if (c.fillAt < 0) {
      step();
      ads->fillNow();
    }
    open(2, 5, c.showTime);
    int frames = -1;
    for (int i = 0; i <= 8 * kSecond && frames < 0; ++i) {
      if (w().sceneName() == "Play0") frames = frameCount - startFrame;
      if (c.fillAt >= 0 && frameCount - startFrame == static_cast<int>(c.fillAt * kSecond))
        ads->fillNow();
      if (frames < 0) step();
    }
    EXPECT_EQ(frames, c.frames);
    // The -1 of an advert loaded beforehand is below 5 too, so this one comparison covers every
    // case.
    EXPECT_EQ(interstitialShowing(), c.fillAt < 5);
  }
}

// A record with loading time 30 and show time 100: case 2 counts 30 s and opens the level
// without the interstitial that was ready all along (the count never reaches 100).
TEST_F(LoadingScriptTest, ARecordsShowTimePastItsLoadTimeOpensTheLevelWithoutAnAdvert) {
  // Takes the place of the offline answer from SetUp(). This test does without open(), which would
  // overwrite the record's times, and so sets startFrame itself.
  fake().answerText(kMain, "p=off|q=on|case=2|t=30|s=100");
  build(R"({"objects": [{"name": "AdsManager", "survivesLoads": true,
    "components": [{"type": "MyAdsManager"}]},
    {"name": "LoadAdsApp", "components": [{"type": "LoadRemotePolicy"}]}]})");
  step(2);  // the record arrives
  auto* p = LoadRemotePolicy::Of(w());
  ASSERT_EQ(p->loadTime, 30);
  p->cancelInvokes();  // no end record in this test
  ads->fillNow();
  ASSERT_TRUE(w().loadSceneNow("Loading"));
  step();
  startFrame = frameCount;
  EXPECT_EQ(framesToLevel(), 30 * kSecond);
  EXPECT_FALSE(interstitialShowing());
  EXPECT_TRUE(logged("Done Loading"));
}

TEST_F(LoadingScriptTest, CaseTwoWithLoadTimeZeroEndsAtTheFirstCount) {
  open(2, 0, 2);
  EXPECT_TRUE(logged("Done Loading"));
  EXPECT_EQ(framesToLevel(), 0);
  EXPECT_EQ(loggedStarting("animationShow"), 0);  // only case 1 logs its speed
}

TEST_F(LoadingScriptTest, CaseOneWithoutAnAdvertCountsAtOnceAndLogsEachSecond) {
  open(1, 5, 2);
  EXPECT_TRUE(logged("MyAdsManager.interstitial.IsLoaded()  False"));
  EXPECT_TRUE(logged("animationShow 0.4"));
  EXPECT_TRUE(named("Canvas").activeSelf());  // hidden and shown in the same frame
  EXPECT_TRUE(flower().enabled());
  EXPECT_FLOAT_EQ(flower().speed, 0.4f);
  EXPECT_EQ(framesToLevel(), 5 * kSecond);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(logged("timer " + std::to_string(i))) << i;
  EXPECT_FALSE(logged("timer 6"));
}

TEST_F(LoadingScriptTest, CaseOneShowsTheAdvertFirstAndCountsHalfASecondLater) {
  build(R"({"objects": [{"name": "AdsManager", "survivesLoads": true,
    "components": [{"type": "MyAdsManager"}]}]})");
  step();
  ads->fillNow();
  open(1, 3, 2);
  EXPECT_TRUE(logged("MyAdsManager.interstitial.IsLoaded()  True"));
  EXPECT_TRUE(interstitialShowing());
  EXPECT_FALSE(named("Canvas").activeSelf());
  EXPECT_FALSE(flower().enabled());
  step(kSecond / 2);
  EXPECT_TRUE(named("Canvas").activeSelf());
  EXPECT_TRUE(logged("animationShow 0.6666667"));
  // 8 frames of waiting and 48 of counting make 56; the 8 stepped above are included.
  EXPECT_EQ(framesToLevel(), kSecond / 2 + 3 * kSecond);
}

TEST_F(LoadingScriptTest, CaseOneWithTheCounterAboveThreeSaysNothingOfTheAdvert) {
  // Set before the scene opens, because the advert line would be logged in its first frame. The
  // count itself still runs its 2 s.
  MyAdsManager::state(w()).numAdsShow = 4;
  open(1, 2, 2);
  EXPECT_EQ(loggedStarting("MyAdsManager.interstitial.IsLoaded()"), 0);
  EXPECT_TRUE(logged("animationShow 1"));
  EXPECT_EQ(framesToLevel(), 2 * kSecond);
}

TEST_F(LoadingScriptTest, CaseThreeOpensTheLevelAtOnceWithoutAnimation) {
  for (bool loaded : {false, true}) {
    SCOPED_TRACE(loaded);
    SetUp();
    frameCount = 0;
    build(R"({"objects": [{"name": "AdsManager", "survivesLoads": true,
      "components": [{"type": "MyAdsManager"}]}]})");
    step();
    if (loaded) ads->fillNow();
    build(R"({"objects": [{"name": "LoadAdsApp", "components": [{"type": "LoadRemotePolicy"}]}]})");
    step();
    LoadRemotePolicy::Of(w())->caseToUse = 3;
    ASSERT_TRUE(w().loadSceneNow("Loading"));
    step();
    // A single frame is enough with or without an advert; a loaded one is showing once the level
    // is open.
    EXPECT_EQ(w().sceneName(), "Play0");
    EXPECT_EQ(interstitialShowing(), loaded);
  }
}

TEST_F(LoadingScriptTest, AnUnknownCaseRunsCaseTwoRatherThanStrandTheChild) {
  open(9, 2, 2);
  EXPECT_TRUE(logged("LoadingScript: no case 9, running case 2"));
  EXPECT_EQ(framesToLevel(), 2 * kSecond);
}

TEST_F(LoadingScriptTest, WithoutLoadAdsAppTheInitialTuningRuns) {
  // Without a policy object the three zeros go nowhere; the speed of 0.4 and the 80 frames are
  // those of a load time of 5.
  open(0, 0, 0, false);
  EXPECT_FLOAT_EQ(flower().speed, 0.4f);
  EXPECT_EQ(framesToLevel(), 5 * kSecond);
}

TEST_F(LoadingScriptTest, ThePauseHoldsTheCount) {
  open(2, 2, 2);
  step(kSecond);
  w().time().timeScale = 0;
  step(10 * kSecond);
  EXPECT_EQ(w().sceneName(), "Loading");
  w().time().timeScale = 1;
  // One second before the pause, ten held and one after make 192 frames, as paused frames are
  // counted too.
  EXPECT_EQ(framesToLevel(), 12 * kSecond);
}

// Seven significant digits at most, without trailing zeros. Zeros right after the point do not
// count as digits, so 2 / 30 gives 0.06666667, and a whole number has no point.
TEST(LoadingNumber, PrintsTheShortDecimalForm) {
  EXPECT_EQ(loadingNumber(2.0f / 5), "0.4");
  EXPECT_EQ(loadingNumber(2.0f / 4), "0.5");
  EXPECT_EQ(loadingNumber(2.0f / 3), "0.6666667");
  EXPECT_EQ(loadingNumber(2.0f / 7), "0.2857143");
  EXPECT_EQ(loadingNumber(2.0f / 1), "2");
  EXPECT_EQ(loadingNumber(2.0f / 30), "0.06666667");
}

}  // namespace
}  // namespace ov::test
