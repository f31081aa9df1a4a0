// The contact treatments of the skin and steam steps: how many physics steps of contact each
// mark takes, the one conversion per pimple, the steam time that adds up, and the finish
// (sound, effect, tool home, next step) that comes once and only after a touch.
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/skin/chuabenh.h"
#include "game/skin/clear_tannhan.h"
#include "game/skin/nanmun.h"
#include "game/steam/xonghoi.h"
#include "game/steps/control1.h"
#include "game/tools/drap_item.h"
#include "tests/game/level_world.h"

namespace ov::test {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// The level around a tool: camera, effect sounds, a next tool and the tool itself at (0, 0),
// whose child "Tip" carries the treatment given by the test. Marks are added by each test.
// The next tool's Active() sets its animator's "state" to 3, so a treatment that sets "state"
// 1 after Active() leaves 1 and one that sets it before leaves 3.
std::string level(const std::string& treatment, const std::string& marks) {
  return R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "BGScreen", "components": [{"type": "AudioSource"},
    {"type": "SoundEffect", "audio_DoneAction": ["sounds/done_2.wav"],
     "audio_Finish": "sounds/success.wav"}]},
  {"name": "Success", "active": false},
  {"name": "Level", "components": [{"type": "Control1", "effFinish": "Success",
    "gr1": null, "gr2": null, "gr3": null, "gr4": null, "gr5": null}]},
  {"name": "Water", "active": false},
  {"name": "NextTool", "position": [3, -3], "components": [
    {"type": "BoxCollider2D", "size": [1, 1], "enabled": false},
    {"type": "Animator"}, {"type": "ActiveToPlay", "ActiveAnimator": true, "StateAction": 3}]},
  {"name": "Gr", "components": [{"type": "TweenManager", "posNew": [-8, 0]}]},
  {"name": "NextGr", "active": false},
  {"name": "Hint1"}, {"name": "Hint2"}, {"name": "Hint3"},
  {"name": "Tool", "position": [0, 0], "components": [
    {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [1.4, 1.4], "isTrigger": true},
    {"type": "DrapItem", "positionDefaultToUse": [0, -3]}],
   "children": [{"name": "Tip", "components": [
    {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}, )" +
         treatment + R"(]}]})" + marks + "]}";
}

std::string mark(const std::string& name, const std::string& tag, float x, float alpha = 1) {
  return R"(, {"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
         std::to_string(x) +
         R"(, 0], "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, )" +
         std::to_string(alpha) + R"(]}, {"type": "CircleCollider2D", "radius": 0.2}]})";
}

constexpr const char* kChuabenh = R"({"type": "Chuabenh", "Parent": "Tool",
  "eff": "prefabs/step_done.json", "Helps": ["Hint1", "Hint2", "Hint3"], "NextItem": "NextTool"})";
constexpr const char* kNanmun = R"({"type": "Nanmun", "Parent": "Tool",
  "eff": "prefabs/step_done.json", "Helps": ["Hint1", "Hint2", "Hint3"],
  "img_vetdo": "art/level/mark_dot.png", "CurrentGR": "Gr", "NextGR": "NextGr"})";
constexpr const char* kTannhan = R"({"type": "ClearTannhan", "Target": "Patch", "Parent": "Tool",
  "NextItem": "NextTool", "eff": "prefabs/step_done.json"})";
constexpr const char* kXonghoi = R"({"type": "Xonghoi", "Target": "Patch", "Parent": "Tool",
  "eff": "prefabs/step_done.json", "NextItem": "NextTool", "effWater": "Water", "control": "Level"})";
constexpr const char* kXonghoiLast = R"({"type": "Xonghoi", "Target": "Patch", "Parent": "Tool",
  "eff": "prefabs/step_done.json", "NextItem": null, "effWater": null, "control": "Level"})";

class ContactTreatments : public LevelWorld {
 protected:
  void make(const std::string& treatment, const std::string& marks) {
    build(level(treatment, marks));
  }
  void physics(int steps) { frames(steps, kStep); }
  void physicsSeconds(float s) { physics(static_cast<int>(s / kStep + 0.5f)); }
  float alpha(const std::string& n) { return named(n).getComponent<SpriteRenderer>()->color.a; }
  bool stepDone() { return playing("BGScreen") == "done_2"; }
  int effects() {
    int n = 0;
    for (GameObject* o : w().objects()) n += o->name() == "StepDone";
    return n;
  }
  bool toolEnabled() { return named("Tool").getComponent<Collider>()->enabled(); }
  bool nextWoken() { return named("NextTool").getComponent<Collider>()->enabled(); }
  int nextState() { return named("NextTool").getComponent<Animator>()->getInteger("state"); }
  // Moves the tool (and its tip) at once, as the finger would between two steps.
  void putTool(Vec3 at) { named("Tool").setPosition(at); }
};

// From full opacity a mark goes on the stay step that takes its alpha to 0.3 or below; the
// first overlapping step is a begin and changes nothing.
TEST_F(ContactTreatments, MarksGoOnTheStayStepThatTakesTheirAlphaToPointThree) {
  struct Case {
    const char* what;
    const char* treatment;
    std::string target;
    float start;
    int stays;  // stay steps until the mark is gone
  };
  const Case cases[] = {
      {"red mark from full", kChuabenh, mark("vetdo2", "vetdo", 0), 1, 24},
      {"red mark at 0.31", kChuabenh, mark("vetdo2", "vetdo", 0, 0.31f), 0.31f, 1},
      {"freckles from full", kTannhan, mark("Patch", "", 0), 1, 141},
  };
  for (const Case& c : cases) {
    SetUp();
    make(c.treatment, c.target);
    const std::string name = c.target.find("Patch") != std::string::npos ? "Patch" : "vetdo2";
    physics(1);  // begin
    EXPECT_FLOAT_EQ(alpha(name), c.start) << c.what;
    physics(c.stays - 1);
    ASSERT_TRUE(exists(name)) << c.what;
    EXPECT_GT(alpha(name), 0.3f) << c.what;
    physics(1);
    EXPECT_FALSE(exists(name)) << c.what;
  }
}

TEST_F(ContactTreatments, ChuabenhTreatsTwoMarksTogetherAndFinishesOnceWhenNoneIsLeft) {
  make(kChuabenh,
       mark("vetdo1", "vetdo", -0.3f) + mark("vetdo3", "vetdo", 0.3f) + mark("vetdo4", "vetdo", 3));
  physics(25);
  EXPECT_FALSE(exists("vetdo1"));
  EXPECT_FALSE(exists("vetdo3"));
  EXPECT_FALSE(exists("Hint1"));  // each mark takes its own hint
  EXPECT_FALSE(exists("Hint3"));
  EXPECT_TRUE(exists("Hint2"));
  EXPECT_FALSE(stepDone());  // "vetdo4" is still on the face

  putTool({3, 0});
  physics(25);
  EXPECT_FALSE(exists("vetdo4"));
  EXPECT_TRUE(stepDone());
  EXPECT_EQ(effects(), 1);
  EXPECT_LT(w().find("StepDone")->position().sqrDistance2D({0, 1.2f}), 1e-6f);  // where it stands
  EXPECT_FALSE(toolEnabled());
  EXPECT_FALSE(named("Tip").getComponent<Chuabenh>()->Check);

  physicsSeconds(1.04f);
  EXPECT_FALSE(nextWoken());
  physicsSeconds(0.1f);  // NextGr 1.1 s after the finish
  EXPECT_TRUE(nextWoken());
  EXPECT_EQ(nextState(), 1);  // set after Active(), over its StateAction
  EXPECT_FALSE(exists("Tip"));
  EXPECT_TRUE(exists("Tool"));  // only the treatment's own object goes
  EXPECT_EQ(effects(), 1);
}

// A scene that names a hint or a mark picture that is not there is refused whole, with the
// bad entry named, before any behaviour runs.
TEST_F(ContactTreatments, TheLoaderNamesABadHintOrMarkPicture) {
  struct Case {
    const char* what;
    std::string treatment;
    const char* named;
  };
  const Case cases[] = {
      {"hint", R"({"type": "Chuabenh", "Parent": "Tool", "Helps": ["Hint1", "Hint9"]})",
       "Helps: [1]: no object 'Hint9'"},
      {"picture", R"({"type": "Nanmun", "Parent": "Tool", "img_vetdo": "art/level/nothing.png"})",
       "img_vetdo"},
  };
  for (const Case& c : cases) {
    Json doc;
    std::string err;
    ASSERT_TRUE(parseJsonText(level(c.treatment, mark("vetdo1", "vetdo", 0)), doc, err)) << err;
    SceneBuild b = buildScene(w(), doc, "play1.json");
    ASSERT_EQ(b.errors.size(), 1u) << c.what;
    EXPECT_NE(b.errors[0].find(c.named), std::string::npos) << b.errors[0];
    EXPECT_NE(b.errors[0].find("play1.json: objects[11].children[0].components[1]"),
              std::string::npos)
        << b.errors[0];
  }
}

// A destroyed hint, a mark with no sprite, a misnamed mark or no mark at all: no crash, and no
// finish that the child did not cause.
TEST_F(ContactTreatments, BadMarksNeverFinishAStepByThemselves) {
  struct Case {
    const char* what;
    const char* treatment;
    std::string marks;
    bool finishes;
  };
  const Case cases[] = {
      {"no mark at all", kChuabenh, "", false},
      {"misnamed red mark", kChuabenh, mark("vetdo9", "vetdo", 0) + mark("vetdo", "vetdo", 0),
       false},
      {"red mark with no sprite renderer", kChuabenh,
       R"(, {"name": "vetdo1", "tag": "vetdo", "components": [
          {"type": "CircleCollider2D", "radius": 0.2}]})",
       false},
      {"no pimple at all", kNanmun, "", false},
      {"misnamed pimple", kNanmun, mark("vetbenh6", "vetbenh", 0), false},
      {"a pimple whose hint is gone", kNanmun, mark("vetbenh2", "vetbenh", 0), true},
  };
  for (const Case& c : cases) {
    SetUp();
    make(c.treatment, c.marks);
    if (exists("Hint2")) w().destroy(named("Hint2"));
    physicsSeconds(0.5f);
    EXPECT_EQ(stepDone(), c.finishes) << c.what;
    physicsSeconds(3);
    EXPECT_EQ(toolEnabled(), !c.finishes) << c.what;
  }
}

TEST_F(ContactTreatments, NanmunConvertsEachPimpleOnceWithItsHintAndSwitchesGroups) {
  make(kNanmun, mark("vetbenh1", "vetbenh", 0) + mark("vetbenh3", "vetbenh", 3));
  physics(2);  // begin, then the first stay converts
  GameObject* red = w().find("vetdo1");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->tag(), "vetdo");
  EXPECT_EQ(red->getComponent<SpriteRenderer>()->sprite->name(), "mark_dot");
  EXPECT_FALSE(exists("Hint1"));
  EXPECT_TRUE(exists("Hint2"));
  EXPECT_TRUE(named("Tip").getComponent<Nanmun>()->Check);

  physics(30);  // further contact with the red mark changes nothing
  EXPECT_EQ(w().find("vetdo1"), red);
  EXPECT_FLOAT_EQ(red->getComponent<SpriteRenderer>()->color.a, 1);
  EXPECT_FALSE(stepDone());  // "vetbenh3" is left

  putTool({3, 0});
  physics(2);  // the frame of the last conversion finishes the step
  ASSERT_NE(w().find("vetdo3"), nullptr);
  EXPECT_TRUE(stepDone());
  EXPECT_EQ(effects(), 1);
  EXPECT_FALSE(toolEnabled());
  EXPECT_FALSE(named("NextGr").activeSelf());
  physicsSeconds(1.08f);
  EXPECT_FALSE(named("NextGr").activeSelf());  // not before 1.1 s
  EXPECT_LT(named("Gr").position().sqrDistance2D({0, 0}), 1e-6f);
  physics(3);
  EXPECT_TRUE(named("NextGr").activeSelf());
  physicsSeconds(1.02f);
  EXPECT_FALSE(exists("Gr"));              // slid away and destroyed
  EXPECT_NE(w().find("vetdo3"), nullptr);  // the red marks stay on the face
}

TEST_F(ContactTreatments, ClearTannhanKeepsTheFadeBetweenTouchesAndWakesTheNextToolAfterOneSecond) {
  make(kTannhan, mark("Patch", "", 0) + mark("vetdo1", "vetdo", 0));
  physics(71);  // begin and 70 stays
  EXPECT_NEAR(alpha("Patch"), 0.65f, 1e-4f);
  EXPECT_FLOAT_EQ(alpha("vetdo1"), 1);  // only Target fades
  putTool({4, 4});
  physics(20);
  putTool({0, 0});
  physics(1);  // a new begin
  EXPECT_NEAR(alpha("Patch"), 0.65f, 1e-4f);
  physics(71);
  EXPECT_FALSE(exists("Patch"));
  EXPECT_TRUE(stepDone());
  EXPECT_EQ(effects(), 1);
  EXPECT_FALSE(toolEnabled());
  physicsSeconds(0.96f);
  EXPECT_FALSE(nextWoken());
  physics(3);
  EXPECT_TRUE(nextWoken());
  EXPECT_EQ(nextState(), 3);  // "state" 1 was set before Active(), whose StateAction wins
}

TEST_F(ContactTreatments, XonghoiAddsSeparateTouchesUpToFourSecondsAndFinishesOnce) {
  make(kXonghoi, mark("Patch", "", 0));
  physics(1);    // begin: no time yet
  physics(150);  // 3 s
  putTool({4, 4});
  physicsSeconds(2);
  auto& steam = *named("Tip").getComponent<Xonghoi>();
  EXPECT_NEAR(steam.timeTmp, 3.0f, 1e-3f);
  putTool({0, 0});
  physics(1);  // begin again
  physics(49);
  EXPECT_FALSE(steam.ShowEff);
  physics(2);  // 4 s reached (the float sum of 0.02 s steps crosses 4 on the 201st step)
  EXPECT_TRUE(steam.ShowEff);
  EXPECT_TRUE(stepDone());
  EXPECT_EQ(effects(), 1);
  EXPECT_TRUE(named("Water").activeSelf());
  EXPECT_FALSE(toolEnabled());
  physics(10);  // still over the area: time adds up, nothing finishes again
  EXPECT_EQ(effects(), 1);
  physicsSeconds(1);
  EXPECT_TRUE(nextWoken());
  EXPECT_EQ(nextState(), 1);  // set after Active(), over its StateAction
  EXPECT_FALSE(exists("Tip"));
  EXPECT_FALSE(named("Success").activeSelf());
}

TEST_F(ContactTreatments, XonghoiWithNoNextToolShowsTheSuccessScreenOneSecondLater) {
  make(kXonghoiLast, mark("Patch", "", 0));
  physics(202);
  EXPECT_TRUE(stepDone());
  physicsSeconds(0.96f);
  EXPECT_FALSE(named("Success").activeSelf());
  physicsSeconds(0.06f);
  EXPECT_TRUE(named("Success").activeSelf());
  EXPECT_EQ(playing("BGScreen"), "success");
}

// The finish sends the tool home even while the finger still holds it; the release that
// follows does nothing.
TEST_F(ContactTreatments, TheFinishTakesTheToolFromUnderTheFinger) {
  make(kChuabenh, mark("vetdo1", "vetdo", 1.5f, 0.35f));
  step();
  press({0, 0});
  ASSERT_TRUE(named("Tool").getComponent<DrapItem>()->moving);
  moveTo({1.5f, 0});
  step(2);  // begin, then the stays that take it to 0.29
  EXPECT_FALSE(exists("vetdo1"));
  EXPECT_TRUE(stepDone());
  EXPECT_FALSE(named("Tool").getComponent<DrapItem>()->moving);
  moveTo({-2, 2});  // the finger goes on moving, the tool glides home
  stepSeconds(1);
  EXPECT_LT(named("Tool").position().sqrDistance2D({0, -3}), 1e-6f);
  release();
  step(20);
  EXPECT_LT(named("Tool").position().sqrDistance2D({0, -3}), 1e-6f);
  EXPECT_FALSE(toolEnabled());
}

// While the time scale is 0 no treatment changes anything, and a finish already armed waits.
// Physics stands still then, so the contacts are also delivered by hand: each treatment that
// tests the time scale in its contact callback must ignore them.
TEST_F(ContactTreatments, TimeScaleZeroStopsEveryTreatment) {
  const std::string patch = mark("Patch", "", 0);
  struct Case {
    const char* what;
    const char* treatment;
    std::string marks;
    bool pauseTestInContact;  // Chuabenh's contact has none: only its finish waits
  };
  const Case cases[] = {
      {"Chuabenh", kChuabenh, mark("vetdo1", "vetdo", 0), false},
      {"Nanmun", kNanmun, mark("vetbenh1", "vetbenh", 0), true},
      {"ClearTannhan", kTannhan, patch, true},
      {"Xonghoi", kXonghoi, patch, true},
  };
  for (const Case& c : cases) {
    SetUp();
    make(c.treatment, c.marks);
    w().time().timeScale = 0;
    physicsSeconds(6);
    const std::string m = c.marks == patch         ? "Patch"
                          : c.treatment == kNanmun ? "vetbenh1"
                                                   : "vetdo1";
    if (c.pauseTestInContact) {
      // Steam already past its 4 s (paused steps add no time): only the pause holds it.
      if (auto* steam = named("Tip").getComponent<Xonghoi>()) steam->timeTmp = 4.5f;
      deliverContact(named("Tip"), named(m), 400);  // enough to finish any of them
      step();
    }
    EXPECT_TRUE(exists(m)) << c.what;
    EXPECT_FLOAT_EQ(alpha(m), 1) << c.what;
    EXPECT_FALSE(stepDone()) << c.what;
    EXPECT_TRUE(toolEnabled()) << c.what;
    EXPECT_EQ(effects(), 0) << c.what;
  }
  // Armed by a touch, the last mark goes while the game is paused: the finish waits for the
  // game to run again.
  const Case armed[] = {
      {"Chuabenh", kChuabenh, mark("vetdo1", "vetdo", 0, 0.32f) + mark("vetdo2", "vetdo", 3),
       false},
      {"Nanmun", kNanmun, mark("vetbenh1", "vetbenh", 0) + mark("vetbenh2", "vetbenh", 3), false},
  };
  for (const Case& c : armed) {
    SetUp();
    make(c.treatment, c.marks);
    physics(2);
    EXPECT_FALSE(exists(c.treatment == kNanmun ? "vetbenh1" : "vetdo1")) << c.what;
    w().time().timeScale = 0;
    w().destroy(named(c.treatment == kNanmun ? "vetbenh2" : "vetdo2"));
    physicsSeconds(2);
    EXPECT_FALSE(stepDone()) << c.what;
    EXPECT_TRUE(toolEnabled()) << c.what;
    w().time().timeScale = 1;
    physics(1);
    EXPECT_TRUE(stepDone()) << c.what;
  }
}

}  // namespace
}  // namespace ov::test
