/*
 * Follows the zone B feed from its text to the entries the game can pick. The fake transport
 * serves a feed, LoadAdsInApp_ZoneB reads the ids and a sheet address from it, the ids set the
 * size of games_zoneB, and the sheet is then cut into four quarters that are paired with the ids
 * in order. A fault in the feed leaves the zone unsized, while a fault in the sheet leaves it
 * sized with null slots. The last test calls readZoneBFeed() directly, without a World.
 */
#include "engine/render/sprite.h"
#include "game/promotion/app_in_app_getter.h"
#include "game/promotion/load_ads_in_app_zone_b.h"
#include "game/promotion/zone_b_feed.h"
#include "tests/game/promotion/promotion_world.h"

namespace ov::test {
namespace {

const std::string kSheet = kHost + "/sheets/zone_b.png";

// The reader goes by position, not by name: child 0 of the root gives the ids and child 1 the
// sheet, which is why other tests can use <i> and <s>. The line breaks and indents here take up no
// position.
std::string feed(const std::string& ids, const std::string& sheet = kSheet) {
  return "<?xml version=\"1.0\"?>\n<promotion>\n  <ids>" + ids + "</ids>\n  <sheet>" + sheet +
         "</sheet>\n</promotion>\n";
}

class ZoneBTest : public PromotionWorld {
 protected:
  void SetUp() override {
    PromotionWorld::SetUp();
    serveSample("sheets/zone_b.png");
  }
  // The answer must be in place before the scene is built. Since answers come without delay, two
  // frames are enough for both the feed and the sheet.
  void start(const std::string& document) {
    fake().answerText(kFeed, document);
    build(R"({"objects": [{"name": "ZoneB", "components": [{"type": "LoadAdsInApp_ZoneB"}]}]})");
    step(2);
  }
  AppInAppGetter::RunState& s() { return AppInAppGetter::state(w()); }
  std::vector<std::string> links() {
    std::vector<std::string> out;
    for (auto& e : s().games_zoneB) out.push_back(e ? e->GetLink() : "<empty>");
    return out;
  }
};

TEST_F(ZoneBTest, OneSheetServesEveryIdInReadingOrder) {
  start(feed("a,b,c,d"));
  EXPECT_EQ(requests(kSheet), 1);
  ASSERT_EQ(links(), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Rows count from the bottom of the picture, so the upper half starts at y = 128: top left, top
  // right, bottom left, bottom right.
  const PixelRect quarters[] = {
      {0, 128, 128, 128}, {128, 128, 128, 128}, {0, 0, 128, 128}, {128, 0, 128, 128}};
  for (int i = 0; i < 4; ++i) {
    auto& img = s().games_zoneB[static_cast<size_t>(i)]->GetImage();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->rect(), quarters[i]) << i;
    EXPECT_EQ(img->name(), "zone_b_" + std::to_string(i));
    EXPECT_EQ(img->pivot(), (Pivot{0.5f, 0.5f}));
    EXPECT_EQ(img->pixelsPerUnit(), 100);
  }
  EXPECT_TRUE(logged("zone B sheet " + kSheet + ": ok"));
}

// Splitting keeps each piece as it is: a trailing or double comma gives an empty id, spaces stay,
// and an empty list is one empty id. Five ids make five slots, but the sheet has only four
// quarters, so the fifth stays null.
TEST_F(ZoneBTest, TheIdListSizesTheZoneAndAtMostFourArePushed) {
  struct Case {
    const char* ids;
    std::vector<std::string> slots;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},      {"a,b,c,d,e", {"a", "b", "c", "d", "<empty>"}},
      {"a,b,c,", {"a", "b", "c", ""}}, {"a,,b", {"a", "", "b"}},
      {" a , b", {" a ", " b"}},       {"", {""}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.ids);
    SetUp();
    start(feed(c.ids));
    EXPECT_EQ(links(), c.slots);
    EXPECT_EQ(s().LengthZoneB, static_cast<int>(c.slots.size()));
    EXPECT_EQ(requests(kSheet), 1);
  }
}

TEST_F(ZoneBTest, WithThreeIdsAPickOfTheFourthQuarterIsNone) {
  start(feed("a,b,c"));
  int none = 0;
  // The pick draws on the device's random source, so fixed seeds make the result repeatable. Some
  // draws must land on the missing fourth entry and some must not.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    w().device().seed(seed);
    none += AppInAppGetter::GetGame_ZoneB(w()) == nullptr;
  }
  EXPECT_GT(none, 0);
  EXPECT_LT(none, 40);
}

TEST_F(ZoneBTest, DocumentsTheGameDropsLeaveZoneBUnsized) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"1000 characters", feed("a,b,c,d") + "<!--" + std::string(1000, 'x') + "-->"},
      {"not XML", "ids=a,b,c,d"},
      {"no declaration: the root is node 0",
       "<promotion><ids>a,b</ids><s>" + kSheet + "</s></promotion>"},
      {"root without children", "<?xml version=\"1.0\"?><promotion/>"},
      {"DOCTYPE with entities",
       "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY x \"a,b,c,d\">]><p><i>&x;</i><s>" + kSheet +
           "</s></p>"},
      {"not well-formed: a bare '&'", feed("a,b&c,d")},
      {"not well-formed: an undefined entity", feed("a,b,c,d&nbsp;")},
      {"not well-formed: a duplicate attribute",
       "<?xml version=\"1.0\"?><promotion v=\"1\" v=\"2\"><ids>a,b,c,d</ids><sheet>" + kSheet +
           "</sheet></promotion>"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    start(c.text);
    EXPECT_EQ(s().LengthZoneB, 0);
    // The sheet is not even requested: the whole feed is checked before anything in it is used.
    EXPECT_EQ(requests(kSheet), 0);
    EXPECT_EQ(AppInAppGetter::GetGame_ZoneB(w()), nullptr);
    // Dropping is reported once per feed, whatever the reason.
    EXPECT_EQ(loggedStarting("zone B feed: dropped"), 1);
  }
}

// Positions count every node where it stands, a processing instruction as a comment: one
// between the declaration and the root is top-level node 1, so the game finds no child 0 there
// and drops the feed; one in place of the declaration is node 0 and the root is read.
TEST_F(ZoneBTest, AProcessingInstructionBeforeTheRootShiftsItLikeAComment) {
  const std::string root = "<promotion><ids>a,b,c,d</ids><s>" + kSheet + "</s></promotion>";
  for (const char* extra : {"<?xml-stylesheet href=\"s.css\"?>", "<!-- c -->"}) {
    SCOPED_TRACE(extra);
    SetUp();
    start("<?xml version=\"1.0\"?>" + std::string(extra) + root);
    EXPECT_EQ(s().LengthZoneB, 0);
    EXPECT_EQ(requests(kSheet), 0);
    // A fresh world, so that the entries checked below cannot come from the first half of the row.
    SetUp();
    start(extra + root);
    EXPECT_EQ(links(), (std::vector<std::string>{"a", "b", "c", "d"}));
  }
}

TEST_F(ZoneBTest, TheLimitCountsCharactersNotBytes) {
  // 320 three-byte characters in a comment after child 1: 960 bytes more, few characters.
  std::string pad;
  // Each round adds one character that takes three bytes in UTF-8.
  for (int i = 0; i < 320; ++i) pad += "\xe3\x81\x82";
  std::string doc =
      "<?xml version=\"1.0\"?><p><i>a,b,c,d</i><s>" + kSheet + "</s><!--" + pad + "--></p>";
  // The markup and ids are 89 characters, so the document has 409 characters but 1049 bytes. A
  // limit of 1000 counted in bytes would drop it.
  ASSERT_GT(doc.size(), 1000u);
  start(doc);
  EXPECT_EQ(links(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ZoneBTest, ASheetThatCannotBeUsedLeavesTheZoneSizedAndEmpty) {
  struct Case {
    const char* what;
    std::string sheet;
    std::function<void(FakeHttpTransport&)> answer;
  } cases[] = {
      {"refused", kHost + "/gone.png",
       [](FakeHttpTransport& f) { f.answerError(kHost + "/gone.png", "refused"); }},
      {"not a picture", kHost + "/text.png",
       [](FakeHttpTransport& f) { f.answerText(kHost + "/text.png", "hello"); }},
      {"truncated", kHost + "/faulty/truncated.png",
       [](FakeHttpTransport& f) {
         f.answerFile(kHost + "/faulty/truncated.png", kSite + "/faulty/truncated.png");
       }},
      {"wider than the picture limit", kHost + "/faulty/too_wide.png",
       [](FakeHttpTransport& f) {
         f.answerFile(kHost + "/faulty/too_wide.png", kSite + "/faulty/too_wide.png");
       }},
      {"one pixel", kHost + "/faulty/tiny.png",
       [](FakeHttpTransport& f) {
         f.answerFile(kHost + "/faulty/tiny.png", kSite + "/faulty/tiny.png");
       }},
      {"NONE", "NONE", [](FakeHttpTransport&) {}},
      {"file address", "file:///etc/passwd", [](FakeHttpTransport&) {}},
      {"relative address", "sheets/zone_b.png", [](FakeHttpTransport&) {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.answer(fake());
    start(feed("a,b,c,d", c.sheet));
    // The ids set the size before the sheet is known to be usable, so all four slots exist and
    // stay null.
    EXPECT_EQ(s().LengthZoneB, 4);
    EXPECT_EQ(links(), (std::vector<std::string>(4, "<empty>")));
    // The feed is the one request in the last three rows: neither NONE, a file address nor a
    // relative one may reach the transport.
    for (auto& u : fake().requested()) EXPECT_EQ(u.rfind("http://", 0), 0u) << u;
  }
}

TEST_F(ZoneBTest, AnOddSheetIsCutAtTheTruncatedHalfAndNoQuarterReadsOutsideItsPixels) {
  serveSample("faulty/odd_sheet.png");
  start(feed("a,b,c,d", kHost + "/faulty/odd_sheet.png"));
  ASSERT_EQ(links(), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Halves are whole numbers, rounded down: a height of 131 would give 65, with rows 0 to 64 and
  // 65 to 129 used and row 130 in no quarter.
  const PixelRect quarters[] = {
      {0, 65, 128, 65}, {128, 65, 128, 65}, {0, 0, 128, 65}, {128, 0, 128, 65}};
  Color first[4];
  for (int i = 0; i < 4; ++i) {
    auto& img = s().games_zoneB[static_cast<size_t>(i)]->GetImage();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->rect(), quarters[i]);
    const PixelRect r = img->rect();
    // Each quarter of this sheet is a single colour, so its first pixel stands for all of it, and
    // a pixel from a neighbour would differ.
    first[i] = img->texture()->getPixel(r.x, r.y);
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        Color c = img->texture()->getPixel(x, y);
        ASSERT_EQ(c, first[i]) << "quarter " << i << " at " << x << "," << y;
      }
  }
  // The four colours must differ, or the check above could not tell one quarter from another.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(first[i], first[j]) << i << " " << j;
}

TEST_F(ZoneBTest, AFailedFeedRequestIsNotRetried) {
  fake().answerError(kFeed, "refused");
  // Built by hand because start() would replace the error with a feed that works.
  build(R"({"objects": [{"name": "ZoneB", "components": [{"type": "LoadAdsInApp_ZoneB"}]}]})");
  stepSeconds(5);
  EXPECT_EQ(requests(kFeed), 1);
  EXPECT_EQ(s().LengthZoneB, 0);
}

TEST(ZoneBFeed, ARootWithoutChildOneIsReadWithoutASheet) {
  std::string err;
  auto f = readZoneBFeed("<?xml version=\"1.0\"?><p><ids>a,b</ids></p>", err);
  ASSERT_TRUE(f) << err;
  EXPECT_EQ(f->ids, (std::vector<std::string>{"a", "b"}));
  // A missing sheet is not an error for the reader: the ids are still returned.
  EXPECT_FALSE(f->sheet);
  // A comment counts as a child node.
  f = readZoneBFeed("<?xml version=\"1.0\"?><p><!-- ids --><ids>a,b</ids></p>", err);
  ASSERT_TRUE(f) << err;
  // The comment is child 0, so its text, spaces included, becomes the only id, and the real id
  // list moves to position 1, where it is taken for the sheet address.
  EXPECT_EQ(f->ids, (std::vector<std::string>{" ids "}));
  EXPECT_EQ(f->sheet, "a,b");
}

}  // namespace
}  // namespace ov::test
