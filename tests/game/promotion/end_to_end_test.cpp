// The publisher's data end to end: the game World on the libcurl transport against the sample
// publisher's files served on 127.0.0.1 (a free port; the server rewrites the addresses in the
// records and feeds to it), plus a few handlers that hold, fail or recover on demand.
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/ads/ads.h"
#include "engine/ads/networks.h"
#include "engine/render/sprite.h"
#include "game/ads/my_ads_manager.h"
#include "game/policy/load_remote_policy.h"
#include "game/promotion/app_in_app_getter.h"
#include "game/promotion/load_xml_image.h"
#include "game/promotion/test_connect.h"
#include "platform/curl/register.h"
#include "tests/engine/net/local_server.h"
#include "tests/game/promotion/promotion_world.h"
#include "tools/publisher/static_site.h"

namespace ov::test {
namespace {

using Policy = LoadRemotePolicy;
using Applied = std::tuple<int, int, int, Policy::ParentsControl, Policy::PolicyControl>;
// An Applied ends in a parents' control and then a policy control, and both enums have On and Off;
// these names keep the two positions apart in the tables below.
constexpr auto Off = Policy::ParentsControl::Off;
constexpr auto On = Policy::ParentsControl::On;
constexpr auto PolicyOn = Policy::PolicyControl::On;
constexpr auto PolicyOff = Policy::PolicyControl::Off;

// A real World talks to a real server in the same process. Table tests call SetUp() and TearDown()
// themselves for each row, inside the pair gtest already runs, so both must stand being run more
// than once on one fixture.
class EndToEnd : public PromotionWorld {
 protected:
  // Order matters here: the special handlers are registered, the server starts, the sample folder
  // is mounted with origin() written into its files, and only then does the World get its
  // transport. Nothing is requested until a test builds a scene.
  void SetUp() override {
    PromotionWorld::SetUp();
    server = std::make_unique<LocalServer>();
    auto& s = server->server;
    // The status alone drives the connection flag; the body has no part in it.
    s.Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
      res.status = probeUp ? 200 : 503;
      res.set_content("probe", "text/plain");
    });
    // The main record, held until the test releases it.
    s.Get("/held/records/main.txt", [this](const httplib::Request&, httplib::Response& res) {
      // This blocks a thread of the server, not the game, whose frames go on while the request
      // stays open.
      server->holdUntilReleased();
      // The same rewriting as for the served folder, so the held record names pictures this server
      // can answer. origin() runs when a request comes in, by which time the port is known.
      res.set_content(publisher::withOrigin(readSample("records/main.txt"), origin()),
                      "text/plain");
    });
    // Hostile answers: a body over the text cap, a redirect out of http, an answer cut short.
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // 2 << 20 is 2,097,152 filler characters, twice the 1 MiB text cap, with a tail shaped like
      // a record's fields behind them.
      res.set_content(std::string(2 << 20, 'x') + "|a=on|b=on|c=1|d=1|e=1", "text/plain");
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      // The header promises 5000 bytes and 30 are sent, so the client can tell that the answer is
      // short.
      res.set_content_provider(5000, "application/xml",
                               [](size_t, size_t, httplib::DataSink& sink) {
                                 // 30 is the exact length of the literal: 21 for the XML
                                 // declaration and 9 for the rest. Change both together, as a
                                 // larger count would read past the text.
                                 sink.write("<?xml version=\"1.0\"?><p><i>a,b", 30);
                                 return false;  // the connection closes mid-answer
                               });
    });
    s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      // Twenty seconds is far more than the 1 s http.timeout of the test that uses this page, so
      // there it is the client that gives up first.
      server->holdUntilReleased(std::chrono::seconds(20));
      res.set_content("late", "text/plain");
    });
    server->start();
    publisher::serveFolder(s, kSite, nullptr, origin());
    // Needed because every address in these tests is at 127.0.0.1.
    w().config().set("http.allowLocalAddresses", true);  // as config/local.json says
    useCurlTransport(w());
    auto net = std::make_unique<TestAdNetwork>(1000.f);
    // Keep the plain pointer before the move: Ads owns the network from the next line on, and
    // tests still steer it through `ads`.
    ads = net.get();
    Ads::setNetwork(w(), std::move(net));
  }
  // After a table test gtest calls this once more. The world is then already null, and the server,
  // which is stopped but not destroyed, gets a second stop().
  void TearDown() override {
    world.reset();  // transfers end before the server stops
    server->stop();
  }
  // Binary mode keeps the bytes as they are on disk, so the text can be compared with what the
  // game logged. A file that does not open gives an empty string, not a failure.
  static std::string readSample(const std::string& path) {
    std::ifstream in(kSite + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // No trailing slash: the paths passed to at() begin with one.
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(server->port()); }
  std::string at(const std::string& path) const { return origin() + path; }

  // Points the game at these files of the sample site and builds the first scene's objects.
  void start(const std::string& main = "/records/main.txt",
             const std::string& end = "/records/end.txt",
             const std::string& feed = "/feeds/zone_b.xml", const std::string& probe = "/probe") {
    // The addresses replace the fake-host ones from PromotionWorld::SetUp() and go in before
    // build(), so that no component starts with the old ones.
    w().config().set("publisher.probeUrl", at(probe));
    w().config().set("publisher.mainRecordUrl", at(main));
    w().config().set("publisher.endRecordUrl", at(end));
    w().config().set("publisher.zoneBFeedUrl", at(feed));
    // The manager survives scene loads so that it is still there when framesToLevel() moves to the
    // loading scene.
    build(R"({"objects": [{"name": "AdsManager", "survivesLoads": true,
      "components": [{"type": "MyAdsManager"}]}]})");
    build(kPublisherScene);
    step();
  }
  // Frames of 1/16 s of game time, with real time for the transfers, until `done` (false
  // after 10 s of real time).
  bool until(const std::function<bool()>& done) {
    // The limit is real time, while each frame adds 1/16 s of game time for a little over 2 ms of
    // sleep. Ten seconds therefore allow at most about 5000 frames, or some 312 game seconds. A
    // condition that already holds costs no frame.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Game seconds with the network running between frames.
  void run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 3.5 s gives 56 frames, and 2.875 s
    // gives 46 even if the product falls just short.
    for (int i = 0; i < static_cast<int>(seconds * 16 + 0.5f); ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Also true before the first request has gone out, so tests pair it with a sign that data
  // arrived or run some frames first.
  bool idle() { return Http::of(w())->inFlight() == 0; }
  Policy& policy() { return *Policy::Of(w()); }
  LoadXmlImage& pictures() { return *LoadXmlImage::Of(w()); }
  AppInAppGetter::RunState& catalogue() { return AppInAppGetter::state(w()); }
  // The order is case, load time, show time, parents' control, policy control; the expected values
  // in the tables follow it.
  Applied applied() {
    return {policy().caseToUse, policy().loadTime, policy().showTime, policy().BtPrivacyShow,
            policy().PolicyShow};
  }
  std::vector<std::string> zoneB() {
    std::vector<std::string> out;
    // A null slot reads "<empty>", while an entry whose id is empty reads "", so the two cases
    // stay distinct in the expectations.
    for (auto& e : catalogue().games_zoneB) out.push_back(e ? e->GetLink() : "<empty>");
    return out;
  }
  // After the main record: opens the loading scene and counts frames until the level.
  int framesToLevel() {
    // The frame that opens the level is not counted: if the first step already reaches Play0 the
    // result is 0, and a 5 s wait gives 80. There is no sleep between steps, so only game time
    // decides the count. After 320 frames (20 s) the result is -1.
    EXPECT_TRUE(w().loadSceneNow("Loading"));
    for (int frames = 0; frames < 16 * 20; ++frames) {
      step();
      if (w().sceneName() == "Play0") return frames;
    }
    return -1;
  }

  std::unique_ptr<LocalServer> server;
  // Written by the test and read on the server's threads, hence atomic.
  std::atomic<bool> probeUp{true};
  // Not owned. It belongs to the current world, and each SetUp() points it at the new network.
  TestAdNetwork* ads = nullptr;
};

TEST_F(EndToEnd, TheSamplePublisherFillsEverything) {
  start();
  ASSERT_TRUE(until([&] { return catalogue().LengthZoneB > 0 && idle(); }));
  // The end record is requested three seconds in, so the run has to pass that point before its
  // entries can be awaited.
  run(3.5f);
  // The list gets its size before the picture arrives, so waiting for the size alone would be too
  // early; slot 0 must be filled as well.
  ASSERT_TRUE(until([&] {
    return idle() && catalogue().games_zoneACEnd.size() == 2 && catalogue().games_zoneACEnd[0];
  }));
  // The defaults are (2, 5, 2, Off, PolicyOn), as the offline test shows, so the parents' control
  // is the one value here that proves the record was applied.
  EXPECT_EQ(applied(), Applied(2, 5, 2, On, PolicyOn));
  EXPECT_TRUE(TestConnect::IsConnected(w()));
  GameEntry ac = AppInAppGetter::GetGame_ZoneAC(w());
  ASSERT_TRUE(ac && ac->GetImage());
  // A zone AC entry carries the whole comma-separated id list as its link, unlike zone B, where
  // each entry has one id.
  EXPECT_EQ(ac->GetLink(),
            "com.ovelspire.sample.one,com.ovelspire.sample.two,com.ovelspire.sample.three,"
            "com.ovelspire.sample.four");
  EXPECT_EQ(ac->GetImage()->name(), "zone_ac");
  GameEntry end = AppInAppGetter::GetGame_ZoneACEnd(w());
  ASSERT_TRUE(end && end->GetImage());
  EXPECT_EQ(end->GetImage()->name(), "zone_ac_end");
  ASSERT_NE(pictures().mySprite, nullptr);
  ASSERT_NE(pictures().mySpriteEnd, nullptr);
  EXPECT_EQ(pictures().mySprite->rect(), (PixelRect{0, 0, 256, 128}));
  EXPECT_EQ(pictures().GooglePlayId, "com.ovelspire.sample.five");
  EXPECT_EQ(pictures().GooglePlayIdEnd, "com.ovelspire.sample.ten");
  EXPECT_EQ(zoneB(), (std::vector<std::string>{
                         "com.ovelspire.sample.eleven", "com.ovelspire.sample.twelve",
                         "com.ovelspire.sample.thirteen", "com.ovelspire.sample.fourteen"}));
  EXPECT_TRUE(logged("zone B sheet " + at("/sheets/zone_b.png") + ": ok"));
  EXPECT_TRUE(logged(publisher::withOrigin(readSample("records/main.txt"), origin())));
}

TEST_F(EndToEnd, MainRecordVariants) {
  struct Case {
    const char* file;
    Applied applied;
    bool zoneAC;        // zone AC sized
    bool sheetShown;    // zone AC's entry has its picture
    bool promoPicture;  // the first promotion picture arrived
  } cases[] = {
      {"/records/main_5.txt", {3, 4, 1, Off, PolicyOn}, false, false, false},
      {"/records/main_7.txt", {1, 3, 1, Off, PolicyOn}, false, false, false},
      {"/records/main_10.txt", {2, 5, 2, On, PolicyOn}, true, true, true},
      {"/records/main_bad_number.txt", {1, 5, 2, Off, PolicyOn}, false, false, false},
      // the sheet loses "=256" (the server ignores the query), the picture "=promo_main.png"
      {"/records/main_equals.txt", {2, 5, 2, On, PolicyOn}, true, true, false},
      {"/records/main_clamped.txt", {2, 30, 0, Off, PolicyOff}, true, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    SetUp();
    start(c.file);
    // `c.file + 1` drops the leading slash, since readSample() adds its own. The logged text shows
    // that the record arrived; the wait for idle() after it covers the pictures it names.
    ASSERT_TRUE(
        until([&] { return logged(publisher::withOrigin(readSample(c.file + 1), origin())); }));
    ASSERT_TRUE(until([&] { return idle(); }));
    EXPECT_EQ(applied(), c.applied);
    EXPECT_EQ(catalogue().LengthZoneAC, c.zoneAC ? 2 : 0);
    GameEntry e = AppInAppGetter::GetGame_ZoneAC(w());
    // A missing entry and an entry without a picture both count as not shown. main_clamped.txt is
    // the row where the zone is sized and yet has no picture.
    EXPECT_EQ(e && e->GetImage(), c.sheetShown);
    EXPECT_EQ(pictures().mySprite != nullptr, c.promoPicture);
    TearDown();
  }
}

TEST_F(EndToEnd, TheEndRecordGoesOutAtThreeSecondsWhileTheMainOneIsHeld) {
  start("/held/records/main.txt");
  // With the frame start() has run, this makes 47 frames, or 2.94 s. The two frames below bring it
  // to 49, or 3.06 s, so the request is pinned to the 3 s mark within a frame either way.
  run(3 - 2.0f / 16);
  EXPECT_FALSE(logged("DOWNLOAD END"));
  run(2.0f / 16);
  EXPECT_TRUE(logged("DOWNLOAD END"));
  ASSERT_TRUE(
      until([&] { return AppInAppGetter::GetGame_ZoneACEnd(w()) && pictures().mySpriteEnd; }));
  EXPECT_EQ(policy().loadTime, 5);
  EXPECT_EQ(catalogue().LengthZoneAC, 0);  // the main record is still held
  // Make sure the main request has reached its handler before letting it go, so that the release
  // has something to act on.
  ASSERT_TRUE(until([&] { return server->held() == 1; }));
  server->release();
  ASSERT_TRUE(until([&] { return AppInAppGetter::GetGame_ZoneAC(w()) != nullptr && idle(); }));
  // The default is Off, so On can only come from the released record.
  EXPECT_EQ(policy().BtPrivacyShow, On);
}

TEST_F(EndToEnd, ZoneBFeedVariants) {
  const std::string e = "com.ovelspire.sample.eleven", t = "com.ovelspire.sample.twelve",
                    h = "com.ovelspire.sample.thirteen", f = "com.ovelspire.sample.fourteen";
  struct Case {
    const char* feed;
    // An empty list means the feed was dropped and the zone never sized. A list of "<empty>" means
    // the ids set the size but no usable sheet came to fill it.
    std::vector<std::string> slots;
  } cases[] = {
      {"/feeds/zone_b_3.xml", {e, t, h}},
      {"/feeds/zone_b_5.xml", {e, t, h, f, "<empty>"}},
      {"/feeds/zone_b_trailing.xml", {e, t, h, ""}},
      {"/feeds/zone_b_odd_sheet.xml", {e, t, h, f}},
      {"/feeds/zone_b_wide_characters.xml", {e, t, h, f}},
      {"/feeds/zone_b_failed_sheet.xml", {"<empty>", "<empty>", "<empty>", "<empty>"}},
      {"/feeds/zone_b_none.xml", {"<empty>", "<empty>", "<empty>", "<empty>"}},
      {"/feeds/zone_b_doctype.xml", {}},
      {"/feeds/zone_b_long.xml", {}},
      {"/feeds/missing.xml", {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.feed);
    SetUp();
    start("/records/main.txt", "/records/end.txt", c.feed);
    // Gives the feed request time to start; idle() straight after start() could be true because
    // nothing had been sent.
    run(0.5f);
    ASSERT_TRUE(until([&] { return idle(); }));
    EXPECT_EQ(zoneB(), c.slots);
    TearDown();
  }
}

TEST_F(EndToEnd, FailedPicturesLeaveEntriesWithNothingToShow) {
  start("/records/main_clamped.txt", "/records/end_failed_sheet.txt",
        "/feeds/zone_b_failed_sheet.xml");
  run(3.5f);
  ASSERT_TRUE(until([&] { return idle() && catalogue().LengthZoneACEnd == 2; }));
  ASSERT_TRUE(until([&] { return idle(); }));
  GameEntry ac = AppInAppGetter::GetGame_ZoneAC(w()), end = AppInAppGetter::GetGame_ZoneACEnd(w());
  // In these two zones a failed picture still leaves an entry, with an empty link and no image,
  // whereas zone B keeps null slots.
  ASSERT_TRUE(ac && end);
  EXPECT_EQ(ac->GetLink(), "");   // not a picture
  EXPECT_EQ(end->GetLink(), "");  // truncated
  EXPECT_EQ(ac->GetImage(), nullptr);
  EXPECT_EQ(pictures().mySprite, nullptr);     // file: address, never requested
  EXPECT_EQ(pictures().mySpriteEnd, nullptr);  // wider than the picture limit
  // The id comes from the record itself, so it is set even though its picture was refused.
  EXPECT_EQ(pictures().GooglePlayIdEnd, "com.ovelspire.sample.ten");
  EXPECT_EQ(loggedStarting("promotion picture: skipped address 'file:///etc/passwd'"), 1);
}

TEST_F(EndToEnd, StartingOfflineKeepsEveryDefault) {
  // Nothing listens on this port, so each connection fails. The addresses are set by hand because
  // start() would point them at the running server.
  const std::string dead = "http://127.0.0.1:" + std::to_string(closedPort());
  w().config().set("publisher.probeUrl", dead + "/");
  w().config().set("publisher.mainRecordUrl", dead + "/records/main.txt");
  w().config().set("publisher.endRecordUrl", dead + "/records/end.txt");
  w().config().set("publisher.zoneBFeedUrl", dead + "/feeds/zone_b.xml");
  build(kPublisherScene);
  run(3.5f);
  ASSERT_TRUE(until([&] { return idle(); }));
  // These are the values a game keeps without any record, and the baseline for the other tests'
  // expectations.
  EXPECT_EQ(applied(), Applied(2, 5, 2, Off, PolicyOn));
  EXPECT_FALSE(TestConnect::IsConnected(w()));
  EXPECT_EQ(catalogue().LengthZoneAC + catalogue().LengthZoneACEnd + catalogue().LengthZoneB, 0);
  EXPECT_EQ(pictures().mySprite, nullptr);
}

TEST_F(EndToEnd, HostileServersLeaveTheDefaultsAndNeverHoldTheFrames) {
  w().config().set("http.timeout", 1);
  start("/huge", "/to-file", "/cut", "/hang");
  // The probe hangs: its request times out after 1 s and the next one starts 1.5 s later,
  // while the frames run on.
  ASSERT_TRUE(until([&] { return server->held() >= 2; }));
  ASSERT_TRUE(until([&] { return logged("DOWNLOAD END"); }));
  ASSERT_TRUE(until([&] { return Http::of(w())->inFlight() <= 1; }));  // only the probe
  EXPECT_EQ(applied(), Applied(2, 5, 2, Off, PolicyOn));
  EXPECT_FALSE(TestConnect::IsConnected(w()));
  EXPECT_EQ(catalogue().LengthZoneAC + catalogue().LengthZoneACEnd + catalogue().LengthZoneB, 0);
  EXPECT_EQ(pictures().mySpriteEnd, nullptr);
  // Lets the held handlers finish, so that stopping the server need not wait for them.
  server->release();
}

TEST_F(EndToEnd, TheProbeFailsAndRecovers) {
  start();
  ASSERT_TRUE(until([&] { return TestConnect::IsConnected(w()); }));
  probeUp = false;
  ASSERT_TRUE(until([&] { return !TestConnect::IsConnected(w()); }));
  probeUp = true;
  ASSERT_TRUE(until([&] { return TestConnect::IsConnected(w()); }));
}

TEST_F(EndToEnd, LoadingCasesFromTheRecord) {
  struct Case {
    const char* record;
    bool advert;
    int frames;  // from the loading screen's first frame to the level
  } cases[] = {
      {"/records/main.txt", false, 5 * 16},           // case 2, 5 s, show time 2
      {"/records/main.txt", true, 2 * 16},            // ... the advert at the show time
      {"/records/main_case1.txt", false, 4 * 16},     // case 1, 4 s
      {"/records/main_case1.txt", true, 8 + 4 * 16},  // ... the advert first, then 0.5 s
      {"/records/main_case3.txt", false, 0},          // case 3: at once
      {"/records/main_case3.txt", true, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + (c.advert ? " with an advert" : ""));
    SetUp();
    start(c.record);
    // A sized zone AC is the sign that the main record was applied, which must come before the
    // loading scene uses its case and times.
    ASSERT_TRUE(until([&] { return catalogue().LengthZoneAC > 0; }));
    // The advert has to be ready before the loading scene opens, or the frame counts in the table
    // would not hold.
    if (c.advert) ads->fillNow();
    EXPECT_EQ(framesToLevel(), c.frames);
    // In each advert row, case 3 included, the interstitial is still up when the level opens.
    EXPECT_EQ(ads->showingInterstitial() != nullptr, c.advert);
    TearDown();
  }
}

}  // namespace
}  // namespace ov::test
