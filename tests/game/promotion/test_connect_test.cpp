/*
 * Drives the connection probe frame by frame against the fake transport and checks the flag the
 * rest of the game reads. make() builds one TestConnect, which sends a request on its first frame,
 * sets Connected from the outcome and waits 1.5 s before the next. Answers must therefore be set
 * before the frame that starts a probe. Frames are 1/16 s and no real time is involved, so the
 * timings can be checked almost to the frame.
 */
#include "game/promotion/test_connect.h"

#include "tests/game/promotion/promotion_world.h"

namespace ov::test {
namespace {

class TestConnectTest : public PromotionWorld {
 protected:
  void make(bool connectedAtStart = false) {
    build(std::string(R"({"objects": [{"name": "LoadAdsApp", "components": [
      {"type": "TestConnect", "Connected": )") +
          (connectedAtStart ? "true" : "false") + "}]}]}");
  }
  // Dereferences what Of() finds, which is null without the component, so call make() first.
  TestConnect& probe() { return *TestConnect::Of(w()); }
};

TEST_F(TestConnectTest, TheFlagHoldsItsStartingValueUntilTheFirstProbeEnds) {
  for (bool start : {false, true}) {
    SCOPED_TRACE(start);
    SetUp();
    fake().answerError(kProbe, "refused", 0.5f);
    make(start);
    step();  // first frame: the probe starts
    EXPECT_EQ(requests(kProbe), 1);
    stepSeconds(0.25f);
    // The error is due at 0.5 s; a quarter of a second in, the request is still open and must not
    // have touched the flag.
    EXPECT_EQ(probe().Connected, start);
    stepSeconds(0.5f);
    EXPECT_FALSE(probe().Connected);
  }
}

TEST_F(TestConnectTest, ProbesAreTheirOwnDurationPlusOneAndAHalfSecondsApart) {
  fake().answerText(kProbe, "<html>anything</html>", 0.5f);
  make();
  step();  // probe 1 starts at t = 0
  EXPECT_EQ(requests(kProbe), 1);
  stepSeconds(0.5f);  // it ends at 0.5 s
  EXPECT_TRUE(probe().Connected);
  // Stops at 1.875 s, just short of the 2.0 s at which the wait ends; the three frames below reach
  // 2.06 s.
  stepSeconds(1.5f - 2 * kDt);
  EXPECT_EQ(requests(kProbe), 1);  // never two at once, never early
  step(3);                         // re-armed at 2.0 s, the next frame starts probe 2
  EXPECT_EQ(requests(kProbe), 2);
  stepSeconds(10);  // each cycle: 0.5 s + 1.5 s + about a frame
  // A cycle takes about 2.06 s, so ten seconds hold four or five more probes on top of the two
  // already made.
  EXPECT_GE(requests(kProbe), 6);
  EXPECT_LE(requests(kProbe), 7);
  EXPECT_LE(fake().inFlight(), 1u);
}

// Any answer counts, whatever its page: none of it is read, so a page over the 1 MiB text cap
// (or a sample file of any size) is an answer like any other, and the probe asks for no body.
TEST_F(TestConnectTest, APageOfAnySizeCountsAsAnAnswer) {
  struct Case {
    const char* what;
    std::function<void(FakeHttpTransport&)> answer;
  };
  const std::vector<Case> cases = {
      {"empty page", [](FakeHttpTransport& f) { f.answerText(kProbe, ""); }},
      {"2 MiB page", [](FakeHttpTransport& f) { f.answerText(kProbe, std::string(2 << 20, 'x')); }},
      {"a file the fake never reads",
       [](FakeHttpTransport& f) { f.answerFile(kProbe, "/nonexistent/page.html"); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.answer(fake());
    make();
    // One frame sends the probe and the next sees its answer, which comes without delay.
    step(2);
    EXPECT_TRUE(probe().Connected);
    stepSeconds(2);  // and again at the next probe
    EXPECT_GE(requests(kProbe), 2);
    EXPECT_TRUE(probe().Connected);
  }
}

TEST_F(TestConnectTest, AFailingProbeClearsTheFlagAndTheNextSuccessSetsItAgain) {
  struct Case {
    const char* what;
    std::function<void(FakeHttpTransport&)> fail;
  };
  std::vector<Case> cases = {
      {"refused", [](FakeHttpTransport& f) { f.answerError(kProbe, "refused"); }},
      {"HTTP 500", [](FakeHttpTransport& f) { f.answerStatus(kProbe, 500, "oops"); }},
      {"HTTP 404", [](FakeHttpTransport& f) { f.answerStatus(kProbe, 404, ""); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fake().answerText(kProbe, "");
    make();
    step(2);
    ASSERT_TRUE(probe().Connected);
    c.fail(fake());
    // Longer than the 1.5 s wait but shorter than two of them, so exactly one probe meets the new
    // answer.
    stepSeconds(1.75f);
    EXPECT_FALSE(probe().Connected);
    fake().answerText(kProbe, "ok");
    stepSeconds(1.75f);
    EXPECT_TRUE(probe().Connected);
  }
}

TEST_F(TestConnectTest, AnAddressThatIsNotHttpIsNeverFetchedAndKeepsTheGameOffline) {
  for (const char* bad : {"", "file:///etc/passwd", "ftp://pub.test/", "index.html"}) {
    SCOPED_TRACE(bad);
    SetUp();
    w().config().set("publisher.probeUrl", bad);
    // Starting from true makes the check mean something: the flag has to be cleared, not just left
    // alone.
    make(true);
    stepSeconds(4);
    EXPECT_FALSE(probe().Connected);
    EXPECT_TRUE(fake().requested().empty());
  }
}

TEST_F(TestConnectTest, NoNetworkOnTheDeviceForcesTheFlagOffAtOnce) {
  fake().answerText(kProbe, "ok");
  make();
  step(2);
  ASSERT_TRUE(probe().Connected);
  EXPECT_TRUE(probe().InternetConnect());
  EXPECT_TRUE(probe().Connected);
  w().device().setReachability(Reachability::None);
  // The call itself clears the flag; no frame runs in between, so no probe can have done it.
  EXPECT_FALSE(probe().InternetConnect());
  EXPECT_FALSE(probe().Connected);
  EXPECT_FALSE(TestConnect::IsConnected(w()));
}

TEST_F(TestConnectTest, WhilePausedNoProbeStartsAndTheFlagKeepsItsValue) {
  fake().answerText(kProbe, "ok");
  make();
  step(2);
  ASSERT_TRUE(probe().Connected);
  w().time().timeScale = 0;
  // Swapped in during the pause, so a probe that wrongly started would clear the flag and show up
  // in the count.
  fake().answerError(kProbe, "refused");
  stepSeconds(5);
  EXPECT_EQ(requests(kProbe), 1);
  EXPECT_TRUE(probe().Connected);
  w().time().timeScale = 1;
  // The wait is counted in game time, so it goes on from where the pause stopped it.
  stepSeconds(1.75f);
  EXPECT_EQ(requests(kProbe), 2);
  EXPECT_FALSE(probe().Connected);
}

TEST_F(TestConnectTest, WithoutLoadAdsAppNobodyIsOnline) {
  EXPECT_EQ(TestConnect::Of(w()), nullptr);
  // IsConnected() has to cope with Of() returning null and answers false.
  EXPECT_FALSE(TestConnect::IsConnected(w()));
}

}  // namespace
}  // namespace ov::test
