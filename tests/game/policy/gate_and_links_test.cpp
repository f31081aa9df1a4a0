// Store links and the grown-up gate: what opens, what does not, and when.
#include "engine/audio/audio_source.h"
#include "game/policy/parental_gate.h"
#include "game/policy/term_of_use.h"
#include "game/promotion/store_link.h"
#include "tests/game/spine/game_world.h"

namespace ov::test {
namespace {

TEST(StoreId, APackageNameOfTwoOrMoreSegmentsUpTo255) {
  // 50 segments of "a123" and one of "bcdef": 50 * 5 + 5 = 255 characters.
  std::string longest;
  for (int i = 0; i < 50; ++i) longest += "a123.";
  longest += "bcdef";
  ASSERT_EQ(longest.size(), 255u);
  struct Case {
    std::string id;
    bool ok;
  } cases[] = {
      {"com.Tavrenix.Ovelspire", true},
      {"com.app_2.x9", true},
      {"a.b", true},
      {"A_.b_", true},
      {longest, true},
      {longest + "e", false},
      {"", false},
      {"a", false},
      {std::string(255, 'a'), false},
      {"..", false},
      {".", false},
      {".com", false},
      {"com.", false},
      {"com..x", false},
      {"1com", false},
      {"com.1x", false},
      {"_._", false},
      {"com._x", false},
      {"com.app&x=1", false},
      {"com.app x", false},
      {"com/../app", false},
      {"com.app\n", false},
      {std::string("com.app\0x", 9), false},
      {"com.\xc3\xa9t\xc3\xa9", false},
      {"javascript:alert(1)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(validStoreId(c.id), c.ok) << c.id;
}

TEST(StoreId, ARefusedIdIsLoggedEscapedAndCut) {
  EXPECT_EQ(printableId("a\nb\x01"), "a\\nb\\x01");
  EXPECT_EQ(printableId(std::string(100, 'x')), std::string(64, 'x') + "... (100 bytes)");
}

class GateTest : public GameWorld {
 protected:
  ParentalGate* gate() { return ParentalGate::Of(w()); }
  void press(int digit) { gate()->Press(digit); }
  const std::vector<std::string>& opened() { return w().device().openedURLs(); }
};

TEST_F(GateTest, ABadIdOpensNothingAndShowsNoGate) {
  // The id is checked before a gate is made, so a refusal returns false, leaves no gate behind and
  // shows only in the log.
  EXPECT_FALSE(openStorePage(w(), "com.app&x"));
  EXPECT_EQ(gate(), nullptr);
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(w().device().logged("store link: not a store id 'com.app&x'"));
}

TEST_F(GateTest, TheRightDigitsInOrderOpenTheLinkOnce) {
  ASSERT_TRUE(openStorePage(w(), "com.ovelspire.sample.one"));
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(opened().empty());
  // Copied, not referenced: the gate that holds the answer is gone after the last digit.
  const std::string answer = gate()->answer;
  ASSERT_EQ(answer.size(), 3u);
  // a second request while the gate is up changes nothing
  openOutside(w(), "market://details?id=other");
  EXPECT_EQ(gate()->url, "market://details?id=com.ovelspire.sample.one");
  press(answer[0] - '0');
  press(answer[1] - '0');
  EXPECT_TRUE(opened().empty());
  press(answer[2] - '0');
  EXPECT_EQ(gate(), nullptr);
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "market://details?id=com.ovelspire.sample.one");
  EXPECT_TRUE(w().device().logged("parental gate: passed"));
}

// A key taken shows it without words: the tick of its word appears, one per right digit, and
// every key clicks. A wrong key after right ones still closes the gate.
TEST_F(GateTest, EachRightDigitShowsTheTickOfItsWord) {
  build(R"({"objects": [{"name": "BG", "components": [
    {"type": "Sound", "audioClick": "BG/Click"}], "children": [
    {"name": "Click", "components": [{"type": "AudioSource", "clip": "sounds/click.wav"}]}]}]})");
  frames(1);
  auto* click = named("Click").getComponent<AudioSource>();
  openOutside(w(), "market://search?q=pub:Tavrenix");
  ASSERT_NE(gate(), nullptr);
  const std::string answer = gate()->answer;
  ASSERT_EQ(gate()->Ticks.size(), 3u);
  auto shown = [&] {
    std::string s;
    for (const auto& t : gate()->Ticks) s += t.get() && t.get()->activeInHierarchy() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "000");
  press(answer[0] - '0');
  EXPECT_EQ(shown(), "100");
  EXPECT_TRUE(click->isPlaying());
  click->stop();
  press(answer[1] - '0');
  EXPECT_EQ(shown(), "110");
  EXPECT_TRUE(click->isPlaying());
  click->stop();
  press((answer[2] - '0' + 1) % 10);
  EXPECT_EQ(gate(), nullptr);
  EXPECT_TRUE(click->isPlaying());
  EXPECT_TRUE(w().device().logged("parental gate: failed"));
  // the next gate starts with no tick shown
  frames(1);
  openOutside(w(), "market://search?q=pub:Tavrenix");
  EXPECT_EQ(shown(), "000");
}

TEST_F(GateTest, AWrongDigitOrCancelOpensNothing) {
  openOutside(w(), "market://search?q=pub:Tavrenix");
  // One more than the right digit, wrapping 9 to 0, so it is a valid digit and yet wrong whatever
  // the answer is. The first wrong digit ends the gate at once, without waiting for three.
  press((gate()->answer[0] - '0' + 1) % 10);
  EXPECT_EQ(gate(), nullptr);
  EXPECT_TRUE(w().device().logged("parental gate: failed"));
  openOutside(w(), "market://search?q=pub:Tavrenix");
  gate()->Cancel();
  EXPECT_EQ(gate(), nullptr);
  openOutside(w(), "market://search?q=pub:Tavrenix");
  // Pressing -1 counts as a cancel, not as a wrong digit, which is why two cancel lines are
  // expected below.
  press(-1);
  EXPECT_EQ(gate(), nullptr);
  // Measures from the first cancel line to the end of the log. A distance of 2 means that exactly
  // one line followed it, although another gate was opened and closed since.
  EXPECT_EQ(w().device().logLines().end() - std::find(w().device().logLines().begin(),
                                                      w().device().logLines().end(),
                                                      "parental gate: cancelled"),
            2);
  frames(2);
  EXPECT_TRUE(opened().empty());
}

TEST_F(GateTest, DigitsChangeFromOneGateToTheNext) {
  std::set<std::string> seen;
  // Two gates may draw the same digits by chance, so the test asks only that eight of them are not
  // all alike.
  for (int i = 0; i < 8; ++i) {
    openOutside(w(), "market://search?q=pub:Tavrenix");
    seen.insert(gate()->answer);
    gate()->Cancel();
    frames(1);
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(GateTest, WithTheGateOffTheLinkOpensAtOnce) {
  // With this switch off the same request reaches the device during the call, with no digits
  // asked.
  w().config().set("parentalGate", false);
  ASSERT_TRUE(openStorePage(w(), "com.ovelspire.sample.two"));
  EXPECT_EQ(gate(), nullptr);
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "market://details?id=com.ovelspire.sample.two");
}

TEST_F(GateTest, ThePrivacyPageOpensOnlyFromAnHttpsAddressAndThroughTheGate) {
  build(R"({"objects": [{"name": "Terms", "components": [{"type": "TermOfUse"}]}]})");
  auto* terms = named("Terms").getComponent<TermOfUse>();
  // None of these begins with https, and the empty one stands for an address that was not set. No
  // gate may appear, since the address is refused before the gate is reached.
  for (const char* bad : {"file:///etc/passwd", "http://publisher.test/privacy.html",
                          "http://127.0.0.1.example/privacy.html", "javascript:x", ""}) {
    // The setting is changed after the scene is built, so it has to be read at each call.
    w().config().set("publisher.privacyUrl", bad);
    terms->OpenLinkHome();
    EXPECT_EQ(gate(), nullptr) << bad;
  }
  w().config().set("publisher.privacyUrl", "https://publisher.test/privacy.html");
  terms->OpenLinkHome();
  ASSERT_NE(gate(), nullptr);
  EXPECT_EQ(gate()->url, "https://publisher.test/privacy.html");
  gate()->Cancel();
  EXPECT_TRUE(opened().empty());
}

}  // namespace
}  // namespace ov::test
