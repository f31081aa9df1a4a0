#include "game/policy/load_remote_policy.h"

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/log_text.h"
#include "engine/render/sprite.h"
#include "game/promotion/app_in_app_getter.h"
#include "game/promotion/load_ads_in_app.h"
#include "game/promotion/load_xml_image.h"
#include "game/promotion/test_connect.h"
#include "tests/game/promotion/promotion_world.h"

namespace ov::test {
namespace {

using Policy = LoadRemotePolicy;

const std::string kIds = "com.a,com.b,com.c,com.d";
const std::string kSheet = kHost + "/sheets/zone_ac.png";
const std::string kPromo = kHost + "/promo/promo_main.png";
const std::string kEndSheet = kHost + "/sheets/zone_ac_end.png";
const std::string kEndPromo = kHost + "/promo/promo_end.png";

// Builds the nine items, numbered 0 to 8: privacy, policy, case, t, show, ids, sheet, promoId,
// promo. item0 and item3 replace a whole item, key included, so a test can drop the '='; sheet and
// promo replace only the value.
std::string mainRecord(const std::string& item0 = "privacy=on", const std::string& item3 = "t=7",
                       const std::string& sheet = kSheet, const std::string& promo = kPromo) {
  return item0 + "|policy=off|case=1|" + item3 + "|show=3|ids=" + kIds + "|sheet=" + sheet +
         "|promoId=com.e|promo=" + promo;
}
const std::string kEndRecord =
    "ids=com.f,com.g,com.h,com.i|sheet=" + kEndSheet + "|promoId=com.j|promo=" + kEndPromo;

class RemotePolicyTest : public PromotionWorld {
 protected:
  void SetUp() override {
    PromotionWorld::SetUp();
    // The probe and the feed fail by default, so a test needs to set up only the two records.
    fake().answerError(kProbe, "offline");
    fake().answerError(kFeed, "offline");
    serveSample("sheets/zone_ac.png");
    serveSample("promo/promo_main.png");
    serveSample("sheets/zone_ac_end.png");
    serveSample("promo/promo_end.png");
  }
  void start(const std::string& main, const std::string& end = kEndRecord, float mainDelay = 0) {
    // Both answers are in place before the scene exists, as requests may go out in its first
    // frame. The delay, in seconds, holds back the main record alone.
    fake().answerText(kMain, main, mainDelay);
    fake().answerText(kEnd, end);
    build(kPublisherScene);
    step();
  }
  Policy& policy() { return *Policy::Of(w()); }
  LoadXmlImage& pictures() { return *LoadXmlImage::Of(w()); }
  AppInAppGetter::RunState& catalogue() { return AppInAppGetter::state(w()); }
  // The loading-screen numbers and switches as one comparable tuple.
  std::tuple<int, int, int, Policy::ParentsControl, Policy::PolicyControl> applied() {
    // Without any record this reads (2, 5, 2, Off, PolicyOn), the defaults that the tests below
    // compare with.
    return {policy().caseToUse, policy().loadTime, policy().showTime, policy().BtPrivacyShow,
            policy().PolicyShow};
  }
};

constexpr auto Off = Policy::ParentsControl::Off;
constexpr auto On = Policy::ParentsControl::On;
constexpr auto PolicyOn = Policy::PolicyControl::On;
constexpr auto PolicyOff = Policy::PolicyControl::Off;

TEST_F(RemotePolicyTest, NineItemsApplyEveryStageAndATenthIsIgnored) {
  for (std::string extra : {"", "|tenth=ignored"}) {
    SCOPED_TRACE(extra);
    // A fresh world for each round; otherwise requests and log lines of the round before would be
    // counted too.
    SetUp();
    start(mainRecord() + extra);
    EXPECT_TRUE(logged(mainRecord() + extra));  // the whole record text
    EXPECT_EQ(applied(), std::make_tuple(1, 7, 3, On, PolicyOff));
    // The id is already set in the frame that reads the record, while the picture needs its own
    // answer and is checked a frame later.
    EXPECT_EQ(pictures().GooglePlayId, "com.e");
    // The promotion picture is asked for before the zone AC sheet.
    EXPECT_LT(requestIndex(kPromo), requestIndex(kSheet));
    step();
    ASSERT_NE(pictures().mySprite, nullptr);
    EXPECT_EQ(pictures().mySprite->name(), "promo_main");
    EXPECT_EQ(pictures().mySprite->pivot(), (Pivot{0.5f, 0.5f}));
    // The zone is sized for two entries but the record fills only the first, so slot 1 stays null.
    EXPECT_EQ(catalogue().LengthZoneAC, 2);
    GameEntry e = AppInAppGetter::GetGame_ZoneAC(w());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetLink(), kIds);  // stored whole; the tile splits it
    ASSERT_NE(e->GetImage(), nullptr);
    EXPECT_EQ(e->GetImage()->rect(), (PixelRect{0, 0, 256, 256}));
    EXPECT_EQ(catalogue().games_zoneAC[1], nullptr);
  }
}

TEST_F(RemotePolicyTest, ShortRecordsApplyTheirStagesAndNothingMore) {
  struct Case {
    const char* what;
    std::string record;
    // Five items are the least that change anything: then case, load time and show time apply.
    // Seven items name a sheet, yet nothing is requested and the switches keep their defaults,
    // because those stages need the full nine.
    std::tuple<int, int, int, Policy::ParentsControl, Policy::PolicyControl> expected;
  } cases[] = {
      {"4 items", "privacy=on|policy=off|case=1|t=7", {2, 5, 2, Off, PolicyOn}},
      {"5 items", "privacy=on|policy=off|case=1|t=7|s=3", {1, 7, 3, Off, PolicyOn}},
      {"7 items",
       "privacy=on|policy=off|case=3|t=4|s=1|ids=" + kIds + "|sheet=" + kSheet,
       {3, 4, 1, Off, PolicyOn}},
      {"empty", "", {2, 5, 2, Off, PolicyOn}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    start(c.record);
    step();
    EXPECT_EQ(applied(), c.expected);
    // An index of -1 means that the address was never requested.
    EXPECT_EQ(requestIndex(kSheet), -1);
    EXPECT_EQ(requestIndex(kPromo), -1);
    EXPECT_EQ(catalogue().LengthZoneAC, 0);
    EXPECT_EQ(pictures().GooglePlayId, "");
  }
}

TEST_F(RemotePolicyTest, AFailingStageStopsTheRestAndKeepsWhatCameBefore) {
  struct Case {
    const char* what;
    std::string record;
    std::tuple<int, int, int, Policy::ParentsControl, Policy::PolicyControl> expected;
    bool feeds;
  } cases[] = {
      {"item 3 not a number", mainRecord("privacy=on", "t=five"), {1, 5, 2, Off, PolicyOn}, false},
      {"item 3 without '='", mainRecord("privacy=on", "seven"), {1, 5, 2, Off, PolicyOn}, false},
      {"item 0 without '='", mainRecord("on"), {1, 7, 3, Off, PolicyOn}, true},
      {"item 8 without '='",
       "privacy=on|policy=off|case=1|t=7|s=3|ids=" + kIds + "|sheet=" + kSheet + "|id=x|" + kPromo,
       {1, 7, 3, Off, PolicyOn},
       false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    start(c.record);
    step();
    EXPECT_EQ(applied(), c.expected);
    EXPECT_EQ(catalogue().LengthZoneAC, c.feeds ? 2 : 0);
    EXPECT_EQ(requestIndex(kSheet) >= 0, c.feeds);
    EXPECT_GE(loggedStarting("main record: item "), 1);
  }
}

TEST_F(RemotePolicyTest, SwitchesAreOnOnlyForExactlyOn) {
  for (const char* v : {"On", " on", "on ", "ON", "yes"}) {
    SCOPED_TRACE(v);
    SetUp();
    // The comparison keeps case and spaces, so each of these leaves the switch at its default,
    // Off.
    start(mainRecord(std::string("privacy=") + v));
    EXPECT_EQ(policy().BtPrivacyShow, Off);
  }
}

// A "###" inside the store id text cuts the ids there, and the text after it is requested in
// place of the sheet address (the rule LoadAdsInApp::takenFromHandOff states for the checker).
TEST_F(RemotePolicyTest, AHashMarkTripletInsideTheIdsTakesTheAddressesPlace) {
  const std::string other = kHost + "/sheets/other.png";
  std::string record = mainRecord("privacy=on", "t=7", other);
  record.replace(record.find(kIds), kIds.size(), "com.a###" + kSheet);
  start(record);
  step();
  EXPECT_EQ(requests(kSheet), 1);
  EXPECT_EQ(requests(other), 0);
  GameEntry e = AppInAppGetter::GetGame_ZoneAC(w());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetLink(), "com.a");
  std::string ids, sheet;
  LoadAdsInApp::takenFromHandOff("com.a###" + kSheet, other, ids, sheet);
  EXPECT_EQ(ids, "com.a");
  EXPECT_EQ(sheet, kSheet);
}

TEST_F(RemotePolicyTest, AnEqualsInAValueCutsIt) {
  // The item reads sheet=...?size=256. Its value runs only to the second '=', so the address asked
  // for ends in "?size" and the 256 is lost.
  start(mainRecord("privacy=on", "t=7", kSheet + "?size=256"));
  EXPECT_EQ(requests(kSheet + "?size"), 1);
  step();
  // The cut address has no answer: the failed entry.
  GameEntry e = AppInAppGetter::GetGame_ZoneAC(w());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetLink(), "");
  EXPECT_EQ(e->GetImage(), nullptr);
}

// Only what could hold the child on the loading screen is clamped: the loading time to 0..30 s
// and a negative show time to 0. A show time past the loading time keeps its meaning (no case-2
// interstitial), so it is kept as given.
TEST_F(RemotePolicyTest, LoadingTimesThatWouldStallTheChildAreClamped) {
  struct Case {
    const char* t;
    const char* s;
    int load, show;
  } cases[] = {{"t=600", "s=-4", 30, 0},
               {"t=-1", "s=31", 0, 31},
               {"t=30", "s=0", 30, 0},
               {"t=30", "s=100", 30, 100},
               {"t=5", "s=2147483647", 5, 2147483647}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.t);
    SetUp();
    start(std::string("p=on|q=on|case=2|") + c.t + "|" + c.s);
    EXPECT_EQ(policy().loadTime, c.load);
    EXPECT_EQ(policy().showTime, c.show);
  }
  EXPECT_EQ(loggedStarting("main record: loadTime 30"), 0);  // in range: no complaint
  SetUp();
  start("p=on|q=on|case=2|t=600|s=-4");
  EXPECT_TRUE(logged("main record: loadTime 600 is outside 0..30 s, using 30"));
  EXPECT_TRUE(logged("main record: showTime -4 is below 0 s, using 0"));
  SetUp();
  start("p=on|q=on|case=2|t=30|s=100");
  EXPECT_EQ(loggedStarting("main record: showTime"), 0);
}

TEST_F(RemotePolicyTest, AddressesThatAreNotHttpAreNeverRequested) {
  for (std::string bad : {"file:///etc/passwd", "ftp://pub.test/a.png", "sheets/zone_ac.png", ""}) {
    SCOPED_TRACE(bad);
    SetUp();
    start(mainRecord("privacy=on", "t=7", bad, bad));
    step();
    // rfind from position 0 can match only at the start, so this tests the beginning of each
    // requested address.
    for (auto& u : fake().requested()) EXPECT_TRUE(u.rfind("http://", 0) == 0) << u;
    EXPECT_EQ(pictures().mySprite, nullptr);
    // A skipped address still pushes an entry, with an empty link, just as a failed download does.
    ASSERT_NE(AppInAppGetter::GetGame_ZoneAC(w()), nullptr);
    EXPECT_EQ(AppInAppGetter::GetGame_ZoneAC(w())->GetLink(), "");
    EXPECT_EQ(loggedStarting("zone AC sheet: skipped address"), 1);
    EXPECT_EQ(policy().BtPrivacyShow, On);  // the later stages still ran
  }
}

TEST_F(RemotePolicyTest, TheEndRecordGoesOutAtThreeSecondsWhateverTheMainRecordDoes) {
  start(mainRecord(), kEndRecord, 10);  // the main record takes 10 s
  // The frame run by start() counts too, so this stops one frame short of 3 s, and the two frames
  // below pass the mark.
  stepSeconds(3 - 2 * kDt);
  EXPECT_EQ(requests(kEnd), 0);
  EXPECT_FALSE(logged("DOWNLOAD END"));
  step(2);
  EXPECT_EQ(requests(kEnd), 1);
  EXPECT_TRUE(logged("DOWNLOAD END"));
  EXPECT_EQ(policy().loadTime, 5);  // the main record is still on its way
  step();
  GameEntry end = AppInAppGetter::GetGame_ZoneACEnd(w());
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->GetLink(), "com.f,com.g,com.h,com.i");
  ASSERT_NE(pictures().mySpriteEnd, nullptr);
  EXPECT_EQ(pictures().GooglePlayIdEnd, "com.j");
  // More than 11 s have now gone by, so the main record, delayed by 10 s, has arrived and replaced
  // the default 5 with 7.
  stepSeconds(8);
  EXPECT_EQ(policy().loadTime, 7);
  EXPECT_EQ(requests(kEnd), 1);
  int ends = 0;
  for (auto& l : w().device().logLines()) ends += l == "DOWNLOAD END";
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(requests(kMain), 1);  // nothing is retried or repeated
}

TEST_F(RemotePolicyTest, EachRecordFailsAloneAndStartingOfflineKeepsTheDefaults) {
  // Main record failed: the end record still fills zone ACEnd and the second picture.
  fake().answerError(kMain, "refused");
  fake().answerText(kEnd, kEndRecord);
  build(kPublisherScene);
  // Long enough for the end record's request at 3 s, and for its pictures after that.
  stepSeconds(3.5f);
  EXPECT_EQ(applied(), std::make_tuple(2, 5, 2, Off, PolicyOn));
  EXPECT_NE(AppInAppGetter::GetGame_ZoneACEnd(w()), nullptr);
  EXPECT_NE(pictures().mySpriteEnd, nullptr);
  EXPECT_EQ(catalogue().LengthZoneAC, 0);
  // End record failed: zone ACEnd stays unsized, zone AC is filled.
  SetUp();
  fake().answerText(kMain, mainRecord());
  fake().answerStatus(kEnd, 404, "not found");
  build(kPublisherScene);
  stepSeconds(3.5f);
  EXPECT_EQ(catalogue().LengthZoneACEnd, 0);
  EXPECT_EQ(pictures().mySpriteEnd, nullptr);
  EXPECT_NE(AppInAppGetter::GetGame_ZoneAC(w()), nullptr);
  // Offline: nothing at all.
  SetUp();
  fake().answerError(kMain, "offline");
  fake().answerError(kEnd, "offline");
  build(kPublisherScene);
  stepSeconds(5);
  EXPECT_EQ(applied(), std::make_tuple(2, 5, 2, Off, PolicyOn));
  // Lengths are not negative, so a sum of 0 means that no zone was sized.
  EXPECT_EQ(catalogue().LengthZoneAC + catalogue().LengthZoneACEnd + catalogue().LengthZoneB, 0);
  EXPECT_FALSE(TestConnect::IsConnected(w()));
}

TEST_F(RemotePolicyTest, EveryFailedRecordDownloadLogsOneLineWithItsReason) {
  struct Case {
    const char* what;
    std::function<void(FakeHttpTransport&, const std::string&)> answer;
    std::string reason;
  } cases[] = {
      {"refused", [](FakeHttpTransport& f, const std::string& u) { f.answerError(u, "refused"); },
       "refused"},
      {"a server error",
       [](FakeHttpTransport& f, const std::string& u) { f.answerStatus(u, 500, "oops"); },
       "HTTP 500"},
      {"a body over the cap",
       [](FakeHttpTransport& f, const std::string& u) { f.answerText(u, std::string(300, 'x')); },
       "body larger than 200 bytes"},
      {"no answer in time",
       [](FakeHttpTransport& f, const std::string& u) { f.answerText(u, mainRecord(), 60); },
       "timed out"},
      {"a refused redirect, in the transport's words",
       [](FakeHttpTransport& f, const std::string& u) {
         f.answerError(u, "address 169.254.169.254 is link-local: never connected to\r\nX: 1");
       },
       "address 169.254.169.254 is link-local: never connected to\\r\\nX: 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    w().config().set("http.maxTextBytes", 200);
    w().config().set("http.timeout", 2);
    c.answer(fake(), kMain);
    c.answer(fake(), kEnd);
    build(kPublisherScene);
    stepSeconds(5.5f);
    EXPECT_EQ(loggedStarting("main record: "), 1);
    EXPECT_EQ(loggedStarting("end record: "), 1);
    for (const char* record : {"main record: ", "end record: "}) {
      bool found = false;
      for (auto& l : w().device().logLines())
        if (l.rfind(record, 0) == 0) {
          found = true;
          EXPECT_NE(l.find(c.reason), std::string::npos) << l;
        }
      EXPECT_TRUE(found) << record;
    }
    EXPECT_EQ(applied(), std::make_tuple(2, 5, 2, Off, PolicyOn));  // nothing applied
  }
}

TEST_F(RemotePolicyTest, TheRecordIsLoggedAsOneShortEscapedLineAndBinaryBodiesNotAtAll) {
  // A CR/LF in an item cannot forge a line of its own.
  start(mainRecord("privacy=on\r\nX-Evil: 1"));
  EXPECT_FALSE(logged("X-Evil: 1"));
  EXPECT_TRUE(logged(logText(mainRecord("privacy=on\r\nX-Evil: 1"))));
  EXPECT_EQ(logText(mainRecord("privacy=on\r\nX-Evil: 1")).find('\n'), std::string::npos);
  EXPECT_EQ(policy().caseToUse, 1);  // the record is still applied as received
  for (auto& l : w().device().logLines()) {
    EXPECT_EQ(l.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << l;
  }
  // A record of 1 MB shows its first 500 characters and its length.
  SetUp();
  const std::string big = mainRecord() + "|" + std::string(1000000, 'y');
  w().config().set("http.maxTextBytes", 2000000);
  start(big);
  EXPECT_TRUE(logged(big.substr(0, 500) + "... (" + std::to_string(big.size()) + " bytes)"));
  for (auto& l : w().device().logLines()) EXPECT_LT(l.size(), 1000u);
  // Bodies that are not text: a NUL, a picture's bytes.
  const std::string picture = [] {
    std::ifstream in(kSite + "/sheets/zone_ac.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  for (const std::string& body :
       {std::string("privacy=on\0|policy=off|case=1|t=7|show=3", 41), picture}) {
    SetUp();
    start(body);
    EXPECT_TRUE(logged("main record: " + std::to_string(body.size()) +
                       " bytes that are not text (not logged)"));
    for (auto& l : w().device().logLines()) EXPECT_EQ(l.find("PNG"), std::string::npos) << l;
  }
}

TEST_F(RemotePolicyTest, APictureOverTheBudgetFailsLikeAFailedDownloadWithOneLine) {
  // The promotion picture (256 x 128: 128 KiB decoded) fits; the sheet (256 KiB) does not.
  w().config().set("http.pictureBudget", 300000);
  start(mainRecord());
  step();
  ASSERT_NE(pictures().mySprite, nullptr);
  GameEntry e = AppInAppGetter::GetGame_ZoneAC(w());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetLink(), "");  // as for a failed download
  EXPECT_EQ(e->GetImage(), nullptr);
  EXPECT_EQ(loggedStarting("zone AC sheet: "), 1);
  EXPECT_TRUE(
      logged("zone AC sheet: picture of 256x256 pixels needs 256 KiB decoded, over the budget for "
             "downloaded pictures (293 KiB a run, 165 KiB left)"));
  EXPECT_EQ(Http::of(w())->pictureBytes(), 256u * 128 * 4);
}

TEST_F(RemotePolicyTest, AFailedSheetPushesAnEntryWithNothingToShow) {
  // Replaces two of the pictures that SetUp() serves, each failing in its own way: the sheet's
  // request is refused, while the promotion answer arrives but is no picture. The id next to that
  // picture is kept all the same.
  fake().answerError(kSheet, "refused");
  fake().answerText(kPromo, "not a picture");
  start(mainRecord());
  step();
  GameEntry e = AppInAppGetter::GetGame_ZoneAC(w());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetLink(), "");
  EXPECT_EQ(e->GetImage(), nullptr);
  EXPECT_EQ(pictures().mySprite, nullptr);
  EXPECT_EQ(pictures().GooglePlayId, "com.e");
}

TEST_F(RemotePolicyTest, TheLoaderObjectsSurviveSceneLoads) {
  start(mainRecord());
  w().loadSceneNow("Home");
  step();
  EXPECT_NE(Policy::Of(w()), nullptr);
  EXPECT_NE(TestConnect::Of(w()), nullptr);
  EXPECT_NE(w().find("LoadAdsZoneB"), nullptr);
  // A policy object made anew would start at 5, so 7 shows that the loaded one lived on with its
  // values.
  EXPECT_EQ(policy().loadTime, 7);
}

}  // namespace
}  // namespace ov::test
