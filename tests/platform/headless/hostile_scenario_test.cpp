// Scenario scripts and command lines that ask for too much: numbers past what a frame count,
// a stored setting or a seed can hold, a folder given as the script, junk after a window size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "engine/core/world.h"
#include "platform/headless/scenario.h"

namespace ov {
namespace {

namespace fs = std::filesystem;

class HostileScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOptions o;
    o.headless = o.testRun = true;
    std::string err;
    world = makeWorld(o, err);
    ASSERT_TRUE(world) << err;
    world->device().setEcho(false);
    dir = fs::temp_directory_path() / ("ov_hostile_scn_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A line refused with its usage message.
  struct Refusal {
    const char* line;
    const char* seen;
  };
  // Runs the whole lines of `before`, then `c.line`, which must fail with `c.seen`.
  void expectRefused(const std::string& before, const Refusal& c) {
    ScenarioRunner r(*world);
    const auto at = std::count(before.begin(), before.end(), '\n') + 1;
    EXPECT_EQ(r.runText(before + c.line, "t.scn"), 1) << c.line;
    EXPECT_EQ(r.failure(), "t.scn:" + std::to_string(at) + ": " + c.line + "\n  seen: " + c.seen);
  }
  std::unique_ptr<World> world;
  fs::path dir;
};

TEST_F(HostileScripts, NumbersOutOfRangeAreRefusedWithTheirUsage) {
  const Refusal cases[] = {
      {"frames 1e10", "usage: frames N"},
      {"frames -1", "usage: frames N"},
      {"frames 2.5", "usage: frames N"},
      {"wait 1e9", "usage: wait SECONDS"},
      {"setting Scene 1e20", "usage: setting KEY VALUE"},
      {"setting Scene 2147483648", "usage: setting KEY VALUE"},
      {"setting Scene 1.5", "usage: setting KEY VALUE"},
      {"seed 1e20", "usage: seed N"},
      {"seed -3", "usage: seed N"},
      {"expect setting Scene 1e20", "usage: expect setting KEY VALUE"},
      {"timescale 1e39", "usage: timescale X (0 to 100)"},
      {"timescale 101", "usage: timescale X (0 to 100)"},
      {"autoplay 1e9", "usage: autoplay SECONDS [seed N] [until NAME]"},
      {"autoplay 1 seed 1e10", "usage: autoplay SECONDS [seed N] [until NAME]"},
      {"autoplay 1 seed 2.5", "usage: autoplay SECONDS [seed N] [until NAME]"},
  };
  for (auto& c : cases) expectRefused("", c);
  // The edges still work.
  ScenarioRunner r(*world);
  EXPECT_EQ(r.runText("setting Scene -2147483648\nexpect setting Scene -2147483648\n"
                      "setting Scene 2147483647\nseed 4294967295\nframes 0\nwait 0.5\n"
                      "timescale 100\ntimescale 0\n",
                      "t.scn"),
            0)
      << r.failure();
}

// Counts and orders an expectation compares must fit an int (a huge one was converted with
// undefined behaviour), and a drag lasts at most as long as a wait.
TEST_F(HostileScripts, ExpectedCountsAndDragTimesOutOfRangeAreRefused) {
  const Refusal cases[] = {
      {"expect state Sponge 1e20", "usage: expect state NAME N on an animated object"},
      {"expect state Sponge 2.5", "usage: expect state NAME N on an animated object"},
      {"expect order Sponge 2147483648",
       "usage: expect order NAME N on an object with a sprite renderer"},
      {"expect interstitial created 2.2e121",
       "usage: expect interstitial created N (test network)"},
      {"expect banner created -1e300", "usage: expect banner created N (test network)"},
      {"expect logcount 1e20 x", "usage: expect logcount N LINE"},
      {"expect since-mark logcount 1e20 x",
       "usage: expect since-mark log|nolog TEXT... / logcount N TEXT..."},
      {"expect since-mark logcount -1 x",
       "usage: expect since-mark log|nolog TEXT... / logcount N TEXT..."},
      {"drag 0,0 1,0 over 1e9", "usage: drag POINT POINT... over SECONDS (a point: X,Y or a name)"},
  };
  for (auto& c : cases) expectRefused("load Play0\n", c);
  ScenarioRunner r(*world);
  EXPECT_EQ(
      r.runText("load Play0\nexpect state Sponge 0\nmark\nexpect since-mark logcount 0 no line\n"
                "expect interstitial created 0\n",
                "t.scn"),
      0)
      << r.failure();
}

// Under a frame limit (fuzzing), lines that step a frame at a time stop at the limit instead
// of spinning through the rest of their time without frames.
TEST_F(HostileScripts, AFrameLimitEndsAutoplayAndDragsAtOnce) {
  struct Case {
    const char* script;
    const char* failure;
  } cases[] = {
      {"load Play0\nautoplay 100000 seed 3",
       "t.scn:2: autoplay 100000 seed 3\n  seen: frame limit of 30 reached after 0.5 s of "
       "autoplay"},
      {"load Play0\ndrag 0,0 1,0 over 100000",
       "t.scn:2: drag 0,0 1,0 over 100000\n  seen: frame limit of 30 reached"},
  };
  for (auto& c : cases) {
    ScenarioRunner r(*world);
    r.setFrameLimit(30);
    r.setQuiet(true);
    EXPECT_EQ(r.runText(c.script, "t.scn"), 1) << c.script;
    EXPECT_EQ(r.failure(), c.failure);
  }
}

// A tool carried far off the screen: autoplay's stroke from there lasts at most 10 s a point,
// not a frame count past what an int holds.
TEST_F(HostileScripts, AutoplayStrokesFromAToolFarAway) {
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "catalogue.json") << R"({"scenes": {"Far": "scenes/far.json"}})";
  std::ofstream(dir / "scenes" / "far.json") << R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Tool", "components": [
      {"type": "SpriteRenderer", "sprite": "art/ui/btn_play.png"},
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
      {"type": "DrapItem", "typeAction": 0}]},
    {"name": "Spot", "position": [0, 2], "components": [
      {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}]}]})";
  AppOptions o;
  o.headless = o.testRun = true;
  o.content = dir.string();
  std::string err;
  auto w = makeWorld(o, err);
  ASSERT_TRUE(w) << err;
  w->device().setEcho(false);
  ScenarioRunner r(*w);
  r.setQuiet(true);
  EXPECT_EQ(r.runText("load Far\ndown Tool\nmove 1e30,1e30\nexpect position Tool 0 0\n", "t.scn"),
            1);
  EXPECT_EQ(r.failure(), "t.scn:4: expect position Tool 0 0\n  seen: (1e+30, 1e+30)");
  EXPECT_EQ(r.runText("load Far\ndown Tool\nmove 1e30,1e30\nautoplay 2 seed 1\n", "t.scn"), 1);
  EXPECT_NE(r.failure().find("t.scn:4: autoplay 2 seed 1\n  seen: no success screen"),
            std::string::npos)
      << r.failure();
  w->shutdown();
}

// An answer file whose name the system refuses (a part longer than 255 bytes) is a file that
// cannot be read, not an exception out of the runner.
TEST_F(HostileScripts, AnAnswerFileWithANameTooLongIsUnreadable) {
  ScenarioRunner r(*world);
  r.setQuiet(true);
  const std::string name(300, 'a');
  EXPECT_EQ(r.runText("http file https://x.example/f " + name + "\n", "t.scn"), 0) << r.failure();
}

TEST_F(HostileScripts, ScriptFilesMustBeRegularAndOfSensibleSize) {
  std::ofstream(dir / "big.scn") << std::string(5 << 20, '#');
  for (const fs::path& p : {dir, dir / "big.scn", dir / "absent.scn"}) {
    ScenarioRunner r(*world);
    EXPECT_EQ(r.runFile(p.string()), 1) << p;
    EXPECT_NE(r.failure().find("cannot read"), std::string::npos) << r.failure();
  }
}

TEST(CommandLine, WindowSizeMustBeExactlyWxH) {
  struct Case {
    const char* value;
    bool ok;
  } cases[] = {{"540x900", true},   {"540x900junk", false}, {"540x900 ", false},
               {"540x", false},     {"x900", false},        {" 540x900", false},
               {"540x+900", false}, {"63x900", false},      {"540X900", false}};
  for (auto& c : cases) {
    const char* argv[] = {"ovelspire", "--window", c.value};
    AppOptions o;
    std::string err;
    EXPECT_EQ(parseOptions(3, const_cast<char**>(argv), o, err), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(o.windowWidth, 540);
    }
  }
}

}  // namespace
}  // namespace ov
