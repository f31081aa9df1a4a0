#include "platform/headless/scenario.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/core/world.h"

namespace ov {
namespace {

TEST(ScenarioLine, QuotesKeepSpacesAndHashStartsAComment) {
  using V = std::vector<std::string>;
  struct Case {
    const char* line;
    V words;
  } cases[] = {
      {"expect active \"Main Camera\"", V{"expect", "active", "Main Camera"}},
      {"  tap  1  2 # a comment", V{"tap", "1", "2"}},
      {"http text u \"a # b\"", V{"http", "text", "u", "a # b"}},
      {"expect log \"\"", V{"expect", "log", ""}},
      {"# only a comment", V{}},
  };
  for (auto& c : cases) EXPECT_EQ(splitScenarioLine(c.line), c.words) << c.line;
}

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOptions o;
    o.headless = o.testRun = true;
    std::string err;
    world = makeWorld(o, err);
    ASSERT_TRUE(world) << err;
    world->device().setEcho(false);
  }
  std::unique_ptr<World> world;
};

TEST_F(Runner, AFailedExpectationNamesItsLineAndWhatWasSeen) {
  ScenarioRunner r(*world);
  EXPECT_EQ(r.runText("start\nframes 2\n\nexpect scene Home\nexpect scene Start\n", "t.scn"), 1);
  EXPECT_EQ(r.failure(), "t.scn:4: expect scene Home\n  seen: 'Start'");
}

TEST_F(Runner, BadLinesFailLikeExpectations) {
  struct Case {
    const char* script;
    const char* failure;
  } cases[] = {
      {"jump 3", "t.scn:1: jump 3\n  seen: unknown command 'jump'"},
      {"expect wobbly x", "t.scn:1: expect wobbly x\n  seen: unknown expectation 'wobbly'"},
      {"frames many", "t.scn:1: frames many\n  seen: usage: frames N"},
      {"start\ntap Nowhere", "t.scn:2: tap Nowhere\n  seen: no object 'Nowhere'"},
  };
  for (auto& c : cases) {
    ScenarioRunner r(*world);
    EXPECT_EQ(r.runText(c.script, "t.scn"), 1) << c.script;
    EXPECT_EQ(r.failure(), c.failure);
  }
}

TEST_F(Runner, DragFollowsItsPathAndEndsWithARelease) {
  ScenarioRunner r(*world);
  ASSERT_EQ(r.runText("start\ndrag 0,0 1,0 1,2 over 0.5\n", "t.scn"), 0) << r.failure();
  EXPECT_TRUE(world->input().pointerHeld == false);
  // the pointer ended on the path's last point
  const Vec3 screen = world->input().pointerScreen;
  EXPECT_NEAR(screen.x, 300 + 100, 0.5);  // 100 pixels a unit, centre at 300
  EXPECT_NEAR(screen.y, 500 - 200, 0.5);
}

}  // namespace
}  // namespace ov
