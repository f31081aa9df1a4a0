// Outside text in the log: one line, escaped, cut with its length.
#include "engine/core/log_text.h"

#include <gtest/gtest.h>

#include "engine/core/device.h"

namespace ov::test {
namespace {

TEST(LogText, ControlsSeparatorsAndBadBytesAreEscapedAndTheRestKept) {
  struct Case {
    std::string text, logged;
  } cases[] = {
      {"privacy=on|policy=off|case=2", "privacy=on|policy=off|case=2"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb8"},
      {"a=on\r\nX-Evil: 1", "a=on\\r\\nX-Evil: 1"},
      {std::string("cut\0here", 8), "cut\\0here"},
      {"tab\there", "tab\\there"},
      {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x9b"
       "31m",
       "c1 \\u{009b}31m"},                                  // CSI as a C1 control
      {"rtl \xe2\x80\xaegnp.exe", "rtl \\u{202e}gnp.exe"},  // right-to-left override
      {"line\xe2\x80\xa8sep", "line\\u{2028}sep"},
      {"\x89PNG\r\n\x1a\n", "\\x89PNG\\r\\n\\x1a\\n"},
      {"stray \x80 byte", "stray \\x80 byte"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},  // a sequence cut short
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"past unicode \xf4\x90\x80\x80", "past unicode \\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logText(c.text), c.logged) << c.logged;
    EXPECT_EQ(isLogSafe(c.text), c.text == c.logged) << c.logged;
  }
}

TEST(LogText, LongTextsAreCutByCharactersWithTheirLength) {
  EXPECT_EQ(logText(std::string(500, 'x')), std::string(500, 'x'));
  EXPECT_EQ(logText(std::string(1 << 20, 'x')), std::string(500, 'x') + "... (1048576 bytes)");
  // Characters, not bytes: 600 two-byte letters are cut after 500 of them, never inside one.
  std::string wide;
  for (int i = 0; i < 600; ++i) wide += "\xc3\xa9";
  std::string kept;
  for (int i = 0; i < 500; ++i) kept += "\xc3\xa9";
  EXPECT_EQ(logText(wide), kept + "... (1200 bytes)");
  EXPECT_EQ(logText("abcdef", 3), "abc... (6 bytes)");
  EXPECT_EQ(logText("ab\ncd", 3), "ab\\n... (5 bytes)");
}

TEST(LogText, PlainTextAllowsLineBreaksAndTabsOnly) {
  EXPECT_TRUE(isPlainText("privacy=on|policy=on\r\n"));
  EXPECT_TRUE(isPlainText("\xc3\xa9t\xc3\xa9\t"));
  EXPECT_FALSE(isPlainText(std::string("a\0b", 3)));
  EXPECT_FALSE(isPlainText("\x89PNG\r\n\x1a\n"));
  EXPECT_FALSE(isPlainText("\xff\xd8\xff\xe0"));
  EXPECT_FALSE(isPlainText("bell\x07"));
}

TEST(LogText, TheLogKeepsEveryLineOneLine) {
  Device d;
  d.setEcho(false);
  d.log("plain line");
  d.log("forged\r\nX-Evil: 1");
  d.log(std::string("nul\0tail", 8));
  ASSERT_EQ(d.logLines().size(), 3u);
  EXPECT_EQ(d.logLines()[0], "plain line");
  EXPECT_EQ(d.logLines()[1], "forged\\r\\nX-Evil: 1");
  EXPECT_EQ(d.logLines()[2], "nul\\0tail");
  EXPECT_FALSE(d.logged("X-Evil: 1"));
}

}  // namespace
}  // namespace ov::test
