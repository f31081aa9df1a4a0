/*
 * Pins down the helpers that take a publisher record apart: splitting on a separator, taking an
 * item's value, reading numbers, switches and addresses, and counting characters. Tests with
 * several inputs keep them in a table and stream the input into the failure message, so a failing
 * row names itself.
 */
#include "game/policy/record_text.h"

#include <gtest/gtest.h>

namespace ov::test {
namespace {

TEST(RecordText, ItemsSplitOnEveryBarAndEmptyOnesCount) {
  EXPECT_EQ(splitText("a|b", "|"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(splitText("a||b|", "|"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(splitText("", "|"), (std::vector<std::string>{""}));
  // The separator may be longer than one character and matches as a whole, so the slashes and
  // colon of the address stay intact.
  EXPECT_EQ(splitText("ids###http://x###y", "###"),
            (std::vector<std::string>{"ids", "http://x", "y"}));
}

TEST(RecordText, AValueRunsFromTheFirstToTheSecondEquals) {
  struct Case {
    const char* item;
    std::optional<std::string> value;
  } cases[] = {
      {"label=on", "on"}, {"=on", "on"},
      {"label=", ""},     {"sheet=http://h/a.png?size=256", "http://h/a.png?size"},
      {"a=b=c=d", "b"},   {"no equals", std::nullopt},
      {"", std::nullopt}, {"x= on \n", " on \n"},
  };
  for (auto& c : cases) EXPECT_EQ(recordValue(c.item), c.value) << c.item;
}

// The whole text has to be one decimal int32_t: 2147483648, one past the largest, gives nullopt
// instead of wrapping.
TEST(RecordText, NumbersAcceptASignAndSurroundingWhiteSpaceOnly) {
  struct Case {
    const char* text;
    std::optional<int32_t> n;
  } cases[] = {
      {"5", 5},
      {" 7 ", 7},
      {"+3", 3},
      {"-4", -4},
      {"\t12\r\n", 12},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"five", std::nullopt},
      {"5s", std::nullopt},
      {"1 2", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5", std::nullopt},
      {"--1", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(recordNumber(c.text), c.n) << "'" << c.text << "'";
}

// A switch is on for the exact text "on", without trimming or case folding. An address may have
// its scheme in capitals, but needs something after the slashes and no leading space.
TEST(RecordText, SwitchesAndAddresses) {
  EXPECT_TRUE(recordSwitch("on"));
  for (const char* v : {"On", " on", "on ", "ON", "off", "", "on\n", "1", "true"})
    EXPECT_FALSE(recordSwitch(v)) << v;
  for (const char* a : {"http://h/x.png", "https://h/", "HTTP://H/x"})
    EXPECT_TRUE(fetchableAddress(a)) << a;
  for (const char* a : {"", "http://", "file:///etc/passwd", "ftp://h/x", "x.png", "/x.png",
                        " http://h/x", "market://details?id=x", "javascript:alert(1)"})
    EXPECT_FALSE(fetchableAddress(a)) << a;
}

TEST(RecordText, CharactersAreCountedNotBytes) {
  EXPECT_EQ(characterCount("abc"), 3u);
  EXPECT_EQ(characterCount("\xe3\x81\x82\xe3\x81\x82"), 2u);  // two 3-byte characters
  EXPECT_EQ(characterCount(""), 0u);
}

}  // namespace
}  // namespace ov::test
