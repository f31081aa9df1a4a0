/*
 * Hands record and feed texts to record::check and holds the returned report to its wording. A
 * report has ok(), a list of problems, and lines about the items that end with a verdict. Many
 * cases copy one good main record and swap a single item, so the first problem must come from that
 * swap. Items, ids and nodes are counted from 0 in the messages.
 */
#include "tools/record/record_check.h"

#include <gtest/gtest.h>

namespace ov::test {
namespace {

using record::Kind;

// Must stay above kMain, which is built from it: globals in one source file are initialised in the
// order they are written. Tests also search for "ids=" + kIds to swap that item.
const std::string kIds = "com.a,com.b,com.c,com.d";
// Nine items joined by '|', indexes 0 to 8. Tests edit a copy by searching for a piece such as
// "t=5", and the first match is what changes, so a new value here must not make such a piece
// appear earlier.
const std::string kMain = "p=on|q=off|case=2|t=5|s=2|ids=" + kIds +
                          "|sheet=https://pub.example/s.png|id=com.e|pic=https://pub.example/p.png";

bool mentions(const record::Report& r, const std::string& text) {
  for (auto& l : r.lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST(RecordCheck, AGoodRecordIsTakenAsWritten) {
  record::Report r = record::check(kMain, Kind::Main);
  // The streamed message is evaluated only when the check fails, so front() is not called on the
  // empty problem list of a good record.
  EXPECT_TRUE(r.ok()) << r.problems.front();
  EXPECT_TRUE(mentions(r, "-> case 2"));
  EXPECT_TRUE(mentions(r, "-> 5 s"));
  EXPECT_TRUE(mentions(r, "-> 4 store ids"));
  EXPECT_EQ(r.lines.back(), "the game takes everything as written");
  EXPECT_TRUE(
      record::check("ids=" + kIds + "|s=http://x/s.png|id=com.f|p=http://x/p.png", Kind::End).ok());
}

TEST(RecordCheck, EachKindOfBadItemIsNamedFirst) {
  struct Case {
    const char* what;
    std::string from, to;  // replaced in the good record
    std::string first;     // the start of the first problem
  } cases[] = {
      {"not a number", "t=5", "t=five", "item 3 (loading time): 'five' is not a number"},
      {"no '='", "t=5", "five", "item 3 (loading time): no '='"},
      {"switch with a capital", "p=on", "p=On",
       "item 0 (privacy button switch): 'On' is not exactly"},
      {"switch with a space", "q=off", "q=on ", "item 1 (policy popup switch): white space"},
      {"second '='", "sheet=https://pub.example/s.png", "sheet=https://pub.example/s.png?v=2",
       "item 6 (zone AC sheet): a second '='"},
      {"file address", "pic=https://pub.example/p.png", "pic=file:///etc/passwd",
       "item 8 (promotion picture): 'file:///etc/passwd' is not an http or https address"},
      {"relative address", "sheet=https://pub.example/s.png", "sheet=s.png",
       "item 6 (zone AC sheet): 's.png' is not an http or https address"},
      {"three store ids", "ids=" + kIds, "ids=com.a,com.b,com.c",
       "item 5 (zone AC store ids): 3 store ids"},
      {"stalling time", "t=5", "t=120", "item 3 (loading time): 120 s is outside 0..30 s"},
      {"negative show time", "s=2", "s=-4", "item 4 (show time): -4 s is below 0 s"},
      {"unknown case", "case=2", "case=7", "item 2 (loading-screen case): case 7 does not exist"},
      {"trailing line break", "pic=https://pub.example/p.png", "pic=https://pub.example/p.png\n",
       "item 8 (promotion picture): white space"},
      {"'###' inside the store ids", "ids=" + kIds, "ids=com.a,com.b###com.c,com.d",
       "item 5 (zone AC store ids): '###' inside the value: the game takes the store ids "
       "'com.a,com.b' and requests the sheet 'com.c,com.d'"},
      {"'###' inside the sheet address", "sheet=https://pub.example/s.png",
       "sheet=https://pub.example/s###2.png",
       "item 6 (zone AC sheet): '###' inside the value: the game requests the sheet "
       "'https://pub.example/s'"},
      // Store ids are package names, checked with the game's own validStoreId.
      {"an id that is no package name", "id=com.e", "id=..",
       "item 7 (promotion picture's store id): '..' is not a store id"},
      {"one of four ids starting with a digit", "ids=" + kIds, "ids=com.a,1com,com.c,com.d",
       "item 5 (zone AC store ids): '1com' is not a store id"},
      // Addresses the game never fetches, whatever its config says.
      {"the metadata service", "pic=https://pub.example/p.png",
       "pic=http://169.254.169.254/latest/meta-data/",
       "item 8 (promotion picture): address 169.254.169.254 is link-local"},
      {"user info", "sheet=https://pub.example/s.png", "sheet=https://user:pw@pub.example/s.png",
       "item 6 (zone AC sheet): an address with user info"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = kMain;
    // "t=5" starts at index 18, so the three characters there become "t=five". If the piece were
    // absent, find would give npos and replace would throw std::out_of_range instead of testing an
    // unchanged record.
    text.replace(text.find(c.from), c.from.size(), c.to);
    record::Report r = record::check(text, Kind::Main);
    // Has to be an ASSERT, because front() on an empty list is undefined. It also ends the whole
    // test, so later cases do not run.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.problems.front().rfind(c.first, 0), 0u) << r.problems.front();
    EXPECT_EQ(r.lines.back(), "first problem: " + r.problems.front());
  }
}

// A show time past the loading time is taken as written: case 2 then counts without an advert.
TEST(RecordCheck, AShowTimePastTheLoadingTimeIsTakenAsWritten) {
  std::string text = kMain;
  // 30 is still inside the accepted 0..30 s; the show time of 100 gets a remark in its line, not a
  // problem.
  text.replace(text.find("t=5"), 3, "t=30");
  text.replace(text.find("s=2"), 3, "s=100");
  record::Report r = record::check(text, Kind::Main);
  ASSERT_TRUE(r.ok()) << r.problems.front();
  EXPECT_TRUE(mentions(r, "-> 30 s"));
  EXPECT_TRUE(mentions(r, "-> 100 s (past the loading time: case 2 shows no interstitial)"));
}

// The end record's zone ACEnd hand-off goes by the same rule as zone AC's.
TEST(RecordCheck, AHashMarkTripletInTheEndRecordsZoneIsNamed) {
  record::Report r = record::check(
      "ids=com.f,com.g###com.h,com.i|s=http://x/s.png|id=com.j|p=http://x/p.png", Kind::End);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.problems.front(),
            "item 0 (zone ACEnd store ids): '###' inside the value: the game takes the store ids "
            "'com.f,com.g' and requests the sheet 'com.h,com.i'");
  // The count is taken from the part before '###', com.f and com.g. Splitting the whole value at
  // its commas would give three pieces.
  EXPECT_TRUE(mentions(r, "-> 2 store ids"));
  r = record::check("ids=" + kIds + "|s=http://x/s###.png|id=com.j|p=http://x/p.png", Kind::End);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.problems.front(),
            "item 1 (zone ACEnd sheet): '###' inside the value: the game requests the sheet "
            "'http://x/s'");
}

TEST(RecordCheck, StoreIdsTheGameRefusesAreProblemsAndLocalAddressesAreNamed) {
  for (const char* id : {"..", ".com", "com..x", "1com", "_._", "com"}) {
    std::string text = kMain;
    // 8 is the length of "id=com.e"; the search passes over "ids=" because of its s. The ids tried
    // have empty parts, a part starting with a digit or an underscore, or no dot at all.
    text.replace(text.find("id=com.e"), 8, std::string("id=") + id);
    record::Report r = record::check(text, Kind::Main);
    ASSERT_FALSE(r.ok()) << id;
    EXPECT_NE(r.problems.front().find("is not a store id"), std::string::npos)
        << r.problems.front();
  }
  // The sample server's addresses are fine for config/local.json; the report says so.
  std::string local = kMain;
  local.replace(local.find("https://pub.example/s.png"), 25, "http://127.0.0.1:8089/s.png");
  // A loopback address leaves the record ok and only adds a remark, unlike the link-local address
  // in the table of bad items, which is a problem.
  record::Report r = record::check(local, Kind::Main);
  EXPECT_TRUE(r.ok()) << r.problems.front();
  EXPECT_TRUE(mentions(r, "never by the shipped game"));
}

TEST(RecordCheck, ItemsAfterAStopAreListedAsNotApplied) {
  record::Report r =
      record::check("p=on|q=on|case=1|t=x|s=2|ids=a|s=http://h/s|i=b|p=http://h/p", Kind::Main);
  // "t=x" at index 3 is not a number, and the report marks item 0 before it as not applied too,
  // not just the items after it.
  EXPECT_TRUE(mentions(r, "item 4 (show time): not applied"));
  EXPECT_TRUE(mentions(r, "item 0 (privacy button switch): not applied"));
  r = record::check("p=on|q=on|case=1|t=5|s=2", Kind::Main);
  EXPECT_EQ(r.problems.front(), "record: 5 items: the game applies the rest only with 9 items");
  // The good record already fills indexes 0 to 8, so the extra item is number 9; it counts as a
  // problem even though the game ignores it.
  r = record::check(kMain + "|tenth=x", Kind::Main);
  EXPECT_EQ(r.problems.front(), "item 9: 'tenth=x' is past the last item: ignored");
  r = record::check("a=1|b=2", Kind::End);
  EXPECT_EQ(r.problems.front(), "record: 2 items: the game applies the rest only with 4 items");
}

TEST(RecordCheck, FeedDocuments) {
  // The declaration is top-level node 0 and the root node 1; the ids and the sheet are the root's
  // first two children.
  auto feed = [](const std::string& ids, const std::string& sheet) {
    return "<?xml version=\"1.0\"?>\n<promotion>\n  <ids>" + ids + "</ids>\n  <sheet>" + sheet +
           "</sheet>\n</promotion>\n";
  };
  EXPECT_EQ(record::guessKind(feed(kIds, "x")), Kind::Feed);
  EXPECT_EQ(record::guessKind(kMain), Kind::Main);
  EXPECT_EQ(record::guessKind("a=1|b=2|c=3|d=4"), Kind::End);
  record::Report good = record::check(feed(kIds, "https://pub.example/b.png"), Kind::Feed);
  EXPECT_TRUE(good.ok()) << good.problems.front();
  EXPECT_TRUE(mentions(good, "'com.d' -> quarter 3"));
  // A comma after the fourth id makes a fifth, empty one with index 4. Without the declaration the
  // root is node 0, so node 1 is missing. The wrapper and kIds take 102 characters, so a sheet of
  // 1000 gives the 1102 reported. "&nbsp;" is refused because XML itself defines only amp, lt, gt,
  // quot and apos.
  struct Case {
    std::string text, first;
  } cases[] = {
      {feed(kIds + ",", "https://pub.example/b.png"), "id 4: only four ids get an entry"},
      {feed("com.a,com.b,com.c", "https://pub.example/b.png"), "store ids: 3 ids"},
      {feed(kIds, "NONE"), "sheet: \"NONE\""},
      {feed(kIds, "ftp://pub.example/b.png"), "sheet: not an http or https address"},
      {feed("com.a,com.b,_._,com.d", "https://pub.example/b.png"), "id 2: '_._' is not a store id"},
      {feed(kIds, "http://[fe80::1]/b.png"), "sheet: address fe80::1 is link-local"},
      {"<promotion><ids>" + kIds + "</ids></promotion>", "document: no top-level node 1"},
      {"<?xml version=\"1.0\"?><!DOCTYPE p><p><i>a</i></p>", "document: refused: a DOCTYPE"},
      {feed(kIds, std::string(1000, 'x')), "document: 1102 characters"},
      {feed("com.a,com.b&com.c,com.d", "https://pub.example/b.png"),
       "document: not well-formed XML: a bare '&'"},
      {feed(kIds, "https://pub.example/b.png?a=1&nbsp;"),
       "document: not well-formed XML: the entity '&nbsp;' is not defined"},
      {"<?xml version=\"1.0\"?><p v=\"1\" v=\"2\"><i>" + kIds + "</i><s>x</s></p>",
       "document: not well-formed XML: the attribute 'v' twice in <p>"},
  };
  for (auto& c : cases) {
    record::Report r = record::check(c.text, Kind::Feed);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.problems.front().rfind(c.first, 0), 0u) << r.problems.front();
  }
}

}  // namespace
}  // namespace ov::test
