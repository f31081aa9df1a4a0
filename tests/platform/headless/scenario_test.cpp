/*
 * Runs short scenario scripts against a headless game world and checks two results: the return
 * code, 0 for a pass and 1 for a failure, and the failure text, which gives script name, line
 * number, the line itself and what was seen. The fixture owns the world and each ScenarioRunner
 * borrows it, so scene, log, mark and ads carry over from one script to the next until SetUp()
 * builds another world. Line numbers start again at 1 with each runText() call. The autoplay tests
 * add small behaviours of their own to the world, then let seeded play meet them.
 */
#include "platform/headless/scenario.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "engine/ads/ads.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/face_mask/paint.h"
#include "platform/headless/autoplay.h"

namespace ov {
namespace {

// Words split at runs of spaces, and a # opens a comment only outside quotes: "a # b" stays one
// word, while the tail of the tap line is dropped. An empty pair of quotes still counts as a word,
// so expect log "" gives three words, the last one empty.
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
  // Besides the call before each test, tests call this by hand to start over. The assignment
  // destroys the previous world with its objects and its registry, so a runner or object pointer
  // made before such a call must not be used after it, and test behaviours have to be registered
  // again.
  void SetUp() override {
    AppOptions o;
    o.headless = o.testRun = true;
    std::string err;
    world = makeWorld(o, err);
    ASSERT_TRUE(world) << err;
    // With echo off the device still keeps its log: the log expectations and logLines() below read
    // it.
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
  // The path has three points and two legs, 1 unit right and then 2 units up, and the 0.5 s covers
  // the whole path.
  ASSERT_EQ(r.runText("start\ndrag 0,0 1,0 1,2 over 0.5\n", "t.scn"), 0) << r.failure();
  EXPECT_TRUE(world->input().pointerHeld == false);
  // the pointer ended on the path's last point
  const Vec3 screen = world->input().pointerScreen;
  EXPECT_NEAR(screen.x, 300 + 100, 0.5);  // 100 pixels a unit, centre at 300
  // Screen y grows downwards from the top while world y grows upwards, so the last point (1, 2)
  // lies 200 pixels above the centre at 500, at 300.
  EXPECT_NEAR(screen.y, 500 - 200, 0.5);
}

// Every line of the richer language, once passing and once failing with what was seen.
TEST_F(Runner, StateLinesPassAndFailWithWhatWasSeen) {
  // The log cases depend on where the mark lies. Nope is logged before it and Two twice after it,
  // so logcount since the mark is 2 and nolog for Nope holds, yet a plain expect log still finds
  // Nope in the whole log. onlylog accepts the same line repeated, but fails on a different one. A
  // field expectation may end with a tolerance: 0.01 covers a colour part of 0.9999.
  struct Case {
    const char* script;
    const char* failure;  // "" when the script passes
  } cases[] = {
      {"load Play0\nexpect order Sponge 5\nexpect layer Sponge Default", ""},
      {"load Play0\nexpect order Sponge 6", "t.scn:2: expect order Sponge 6\n  seen: 5"},
      {"load Play0\nexpect layer Sponge UI", "t.scn:2: expect layer Sponge UI\n  seen: 'Default'"},
      {"load Play0\nexpect disabled Sponge TweenPress\nexpect enabled Sponge DrapItem\n"
       "expect disabled Sponge BoxCollider2D",
       ""},
      {"load Play0\nexpect enabled Sponge TweenPress",
       "t.scn:2: expect enabled Sponge TweenPress\n  seen: disabled"},
      {"load Play0\nexpect disabled Face Paint",
       "t.scn:2: expect disabled Face Paint\n  seen: no Paint (has SpriteRenderer)"},
      {"load Play0\nactivate Gr2\nexpect active Gr2\ndeactivate Gr1\nexpect inactive Sponge", ""},
      {"load Play0\ndeactivate Face\nexpect active Face",
       "t.scn:3: expect active Face\n  seen: inactive"},
      {"load Play0\nactivate Nowhere", "t.scn:2: activate Nowhere\n  seen: no object 'Nowhere'"},
      {"expect silent", ""},
      {"load Play0\nframes 1\nexpect silent",
       "t.scn:3: expect silent\n  seen: playing: BGScreen done_4"},
      {"load Play0\nmessage Face Nope\nmark\nmessage Face Two\nmessage Face Two\n"
       "expect onlylog SendMessage Two has no receiver on 'Face'\n"
       "expect since-mark nolog SendMessage Nope has no receiver on 'Face'\n"
       "expect since-mark logcount 2 SendMessage Two has no receiver on 'Face'\n"
       "expect log SendMessage Nope has no receiver on 'Face'",
       ""},
      {"load Play0\nmark\nmessage Face Nope\nmessage Face Two\n"
       "expect onlylog SendMessage Nope has no receiver on 'Face'",
       "t.scn:5: expect onlylog SendMessage Nope has no receiver on 'Face'\n"
       "  seen: also 'SendMessage Two has no receiver on 'Face''"},
      {"mark\nexpect onlylog x",
       "t.scn:2: expect onlylog x\n  seen: nothing logged since the mark"},
      {"load Play0\nmessage Face Nope\nmark\n"
       "expect since-mark log SendMessage Nope has no receiver on 'Face'",
       "t.scn:4: expect since-mark log SendMessage Nope has no receiver on 'Face'\n"
       "  seen: not among the 0 lines since the mark"},
      {"start\nframes 1\nexpect banner created 1\nexpect interstitial created 1\n"
       "expect banner hidden",
       ""},
      {"start\nframes 1\nexpect interstitial created 2",
       "t.scn:3: expect interstitial created 2\n  seen: 1"},
      {"start\nframes 1\nexpect banner created 0", "t.scn:3: expect banner created 0\n  seen: 1"},
      {"load Play0\nexpect field Sponge DrapItem layerDrap 10\n"
       "expect field Sponge DrapItem positionDefaultToUse 0,-3,0\n"
       "expect field Sponge DrapItem Help1 SpongeHint\n"
       "expect field Sponge SpriteRenderer sprite tool_sponge\n"
       "expect field Sponge SpriteRenderer color 1,1,1,0.9999 0.01\n"
       "expect field Sponge DrapItem OJChild \"\"\n"
       "expect field Sponge DrapItem Shadow null\n"
       "expect field Sponge DrapItem typeAction 1\n"
       "expect field Sponge DrapItem SetStateAnimationWhenDrap true",
       ""},
      {"load Play0\nexpect field Sponge DrapItem layerDrap 11",
       "t.scn:2: expect field Sponge DrapItem layerDrap 11\n  seen: '10'"},
      {"load Play0\nexpect field Sponge DrapItem wings 2",
       "t.scn:2: expect field Sponge DrapItem wings 2\n  seen: DrapItem has no field 'wings' "
       "(fields: typeAction, StateAniDefault, Help1, Help2, SetStateAnimationWhenDrap, "
       "StateAnimationWhenDrap, positionDefaultToUse, layerDrap, OJChild, Shadow)"},
      {"restart", "t.scn:1: restart\n  seen: this runner cannot make a fresh world"},
  };
  for (auto& c : cases) {
    // Each case needs an untouched world: a scene left playing by an earlier case would break
    // expect silent, and hidden objects or old marks would change what later cases see. The runner
    // is made after this call so that it refers to the new world.
    SetUp();
    ScenarioRunner r(*world);
    const int rc = r.runText(c.script, "t.scn");
    // An empty failure text begins with the terminating zero, so the test of its first character
    // gives 0, the code of a pass. The next check then also demands that failure() stays empty
    // after a pass.
    EXPECT_EQ(rc, *c.failure ? 1 : 0) << c.script << "\n" << r.failure();
    EXPECT_EQ(r.failure(), c.failure) << c.script;
  }
}

// A mask picture's coverage as the game measures it (Paint::CheckPixel): fully coloured pixels
// of the whole picture over the count at its creation; not the share of opaque pixels.
TEST_F(Runner, CoverageIsTheMaskPicturesOwnMeasure) {
  auto tex = Texture::create(10, 10);
  for (int i = 0; i < 60; ++i) {
    // Pixels 0 to 29 and 50 to 59 have full red and count, which makes 30 + 10 = 40. Pixels 30 to
    // 49 are opaque without red and do not count. Counting opaque pixels instead would give 50, so
    // the two measures cannot be confused.
    const Color c = i < 30   ? Color{1, 0.5f, 0.5f, 1}  // fully coloured
                    : i < 50 ? Color{0, 1, 1, 1}        // opaque, but no red: not counted
                             : Color{1, 1, 1, 0.2f};    // faint, but fully coloured
    // Fills the six lowest-numbered rows of ten; the other 40 pixels are left as create() made
    // them and must not add to the count.
    tex->setPixel(i % 10, i / 10, c);
  }
  GameObject& o = world->create("Mask");
  o.addComponent<SpriteRenderer>().sprite = Sprite::whole(tex);
  Paint& p = o.addComponent<Paint>();
  // Shows the same picture but has no Paint, for the failing case at the end: coverage needs a
  // component with a CountPixels field, not just a sprite.
  world->create("Plain").addComponent<SpriteRenderer>().sprite = Sprite::whole(tex);
  world->frame(1 / 60.f);
  ASSERT_EQ(p.CountPixels, 40);
  ScenarioRunner s(*world);
  EXPECT_EQ(s.runText("expect coverage Mask 100 0", "t.scn"), 0) << s.failure();
  p.CountPixels = 41;  // as a scene value would add: 40 of 41
  // CheckPixel() gives 40 / 41 as a percentage, about 97.561. Passing it through to_string keeps
  // six decimals, so the comparison needs a small tolerance where the exact 100 above could use 0.
  EXPECT_EQ(
      s.runText("expect coverage Mask " + std::to_string(p.CheckPixel()) + " 0.0001", "t.scn"), 0)
      << s.failure();
  EXPECT_EQ(s.runText("expect coverage Mask 50", "t.scn"), 1);
  EXPECT_EQ(s.failure(), "t.scn:1: expect coverage Mask 50\n  seen: 97.561 %");
  p.ClearAll();
  EXPECT_EQ(s.runText("expect coverage Mask 0 0", "t.scn"), 0) << s.failure();
  p.CountPixels = 0;  // a picture with nothing to cover reads 0, as the game does
  EXPECT_EQ(s.runText("expect coverage Mask 0 0", "t.scn"), 0) << s.failure();
  EXPECT_EQ(s.runText("expect coverage Plain 0", "t.scn"), 1);
  EXPECT_EQ(s.failure(),
            "t.scn:1: expect coverage Plain 0\n  seen: no component with a CountPixels field "
            "(has SpriteRenderer)");
}

// `expect clear`: the visible pixels of an object and its children lie in the view and clear
// of the banner on screen (the top 50/360 of the view's width: y above 4.17 in the 6 x 10 view).
TEST_F(Runner, ClearKeepsWhatIsDrawnInTheViewAndOutOfTheBanner) {
  auto full = Texture::create(100, 100);  // 1 x 1 unit, every pixel seen
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) full->setPixel(x, y, {1, 0, 0, 1});
  auto middle = Texture::create(100, 100);  // only its middle half is seen
  for (int y = 25; y < 75; ++y)
    for (int x = 25; x < 75; ++x) middle->setPixel(x, y, {1, 0, 0, 1});
  // Makes an object at a point, with the whole texture as its sprite, or with no renderer when the
  // texture is null. The world owns the object; the returned reference lets the caller hide it,
  // turn it or add a cut sprite.
  auto place = [&](const char* name, float x, float y, std::shared_ptr<Texture> tex,
                   GameObject* parent = nullptr) -> GameObject& {
    GameObject& o = world->create(name, parent);
    o.setPosition({x, y, 0});
    if (tex) o.addComponent<SpriteRenderer>().sprite = Sprite::whole(tex);
    return o;
  };
  place("Inside", 0, 0, full);
  place("UnderBanner", 0, 4.5f, full);
  // The view is 600 pixels wide, so the banner takes 600 * 50 / 360 = 83.3 pixels, or 0.833 units,
  // and its lower edge is at 4.167. Half a unit less puts the centre at 3.667 and the top exactly
  // on that edge, which still counts as clear.
  place("Touching", -1, 5 - 600 * 50 / 360.f / 100 - 0.5f, full);  // its top on the banner's edge
  place("OutOfView", 2.8f, 0, full);
  // The full picture reaches x 3.2 and y -5.2, past the view, but its seen half ends at x 2.95 and
  // y -4.95.
  place("Margin", 2.7f, -4.7f, middle);  // its picture pokes out, what is seen does not
  GameObject& holder = place("Holder", 0, 0, nullptr);
  place("Part", 0, -1, full, &holder);
  // Reaches y 4.4, above the banner's edge at 4.17. The holder draws nothing itself, so its
  // failure below comes from the joint bounds of its children, y -1.50 to 4.40, while Part alone
  // passes.
  place("HighPart", 0, 3.9f, full, &holder);
  place("Empty", 0, 0, nullptr);
  place("Hidden", 0, 0, full).setActive(false);
  // Half the diagonal of a unit square is 0.707, so the corners span x 1.69 to 3.11. Unrotated it
  // would end at 2.9 and be inside the view.
  place("Rotated", 2.4f, 2, full).setLocalRotation(45);  // its corners reach x 3.11
  // the right half of `middle`: 0.5 wide, its seen pixels in its left half (x 2.65..2.9)
  place("Cut", 2.9f, 0, nullptr).addComponent<SpriteRenderer>().sprite =
      Sprite::create(middle, {50, 0, 50, 100});

  auto banner = Ads::network(*world)->createBanner("unit", AdSize::SmartBanner, AdPosition::Top);
  banner->load({});
  // The load has to be requested first; once the test network fills it, the first case finds the
  // banner shown.
  Ads::testNetwork(*world)->fillNow();

  struct Case {
    const char* script;
    const char* failure;  // "" when the script passes
  } cases[] = {
      {"expect banner shown\nexpect clear Inside\nexpect clear Touching\nexpect clear Margin\n"
       "expect clear Cut",
       ""},
      {"expect clear UnderBanner",
       "t.scn:1: expect clear UnderBanner\n  seen: drawn x -0.50..0.50 y 4.00..5.00, under the "
       "banner x -3.00..3.00 y 4.17..5.00"},
      {"expect clear OutOfView",
       "t.scn:1: expect clear OutOfView\n  seen: drawn x 2.30..3.30 y -0.50..0.50, out of the view "
       "x -3.00..3.00 y -5.00..5.00"},
      {"expect clear Rotated",
       "t.scn:1: expect clear Rotated\n  seen: drawn x 1.69..3.11 y 1.29..2.71, out of the view "
       "x -3.00..3.00 y -5.00..5.00"},
      {"expect clear Holder",
       "t.scn:1: expect clear Holder\n  seen: drawn x -0.50..0.50 y -1.50..4.40, under the banner "
       "x -3.00..3.00 y 4.17..5.00"},
      {"expect clear Holder/Part", ""},
      {"expect clear Empty", "t.scn:1: expect clear Empty\n  seen: nothing drawn"},
      {"expect clear Hidden", "t.scn:1: expect clear Hidden\n  seen: inactive"},
      {"expect clear Nowhere", "t.scn:1: expect clear Nowhere\n  seen: no object 'Nowhere'"},
      {"expect clear", "t.scn:1: expect clear\n  seen: usage: expect clear NAME"},
  };
  // These cases share one world, since the expectations only look at it and SetUp() would throw
  // away the objects and the banner made above.
  for (auto& c : cases) {
    ScenarioRunner r(*world);
    EXPECT_EQ(r.runText(c.script, "t.scn"), *c.failure ? 1 : 0) << c.script << "\n" << r.failure();
    EXPECT_EQ(r.failure(), c.failure) << c.script;
  }
  // A hidden banner covers nothing; the view still bounds what is drawn.
  banner->hide();
  ScenarioRunner r(*world);
  // UnderBanner now passes although its top is at y 5.00, the very edge of the view: touching the
  // edge is allowed here too.
  EXPECT_EQ(r.runText("expect clear UnderBanner\nexpect clear Holder", "t.scn"), 0) << r.failure();
  EXPECT_EQ(r.runText("expect clear OutOfView", "t.scn"), 1);
}

// A fresh run keeps the stored settings and the HTTP answers; everything else is new.
TEST_F(Runner, RestartMakesANewWorldWithTheSameStoredSettings) {
  AppOptions o;
  o.headless = o.testRun = true;
  // The runner needs this function for restart; without it the command fails, as the last state
  // case above shows. It sets up the world it is given with the same options, held by copy.
  auto rebuild = [o](World& w, std::string& err) { return setupWorld(w, o, err); };
  {
    // The inner block ends this runner before SetUp() below replaces the world it refers to.
    ScenarioRunner r(*world, rebuild);
    // After restart the scene's Sponge and the logged Nope line are gone, but UnlockLevel3 still
    // reads 1. Loading Play0 again shows that the new world is usable.
    EXPECT_EQ(r.runText("load Play0\nsetting UnlockLevel3 1\nhttp text http://x/a hello\n"
                        "message Face Nope\nmark\nrestart\nexpect setting UnlockLevel3 1\n"
                        "expect missing Sponge\nexpect nolog SendMessage Nope has no receiver "
                        "on 'Face'\nload Play0\nexpect exists Sponge\n",
                        "t.scn"),
              0)
        << r.failure();
    EXPECT_TRUE(world->hasScene("Play0"));
    EXPECT_EQ(world->sceneName(), "Play0");
  }
  SetUp();
  ScenarioRunner r(*world, rebuild);
  EXPECT_EQ(r.runText("load Play0\nrestart\nexpect exists Sponge", "t.scn"), 1);
  EXPECT_EQ(r.failure(), "t.scn:3: expect exists Sponge\n  seen: no object 'Sponge'");
}

// --content DIR adds its catalogue to the game's; its entries of the same name win.
TEST(ContentFolder, AddsItsScenesToTheCatalogue) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ov_content_XXXXXX").string();
  // mkdtemp writes the chosen name over the six X characters, so it needs the string's own
  // writable buffer.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir = tmpl;
  std::filesystem::create_directories(dir / "scenes");
  // Each stream is a temporary, closed at the end of its statement, so both files are complete
  // before makeWorld() runs.
  std::ofstream(dir / "scenes" / "catalogue.json")
      << R"({"scenes": {"Extra": "scenes/extra.json", "Home": "scenes/extra.json"}})";
  std::ofstream(dir / "scenes" / "extra.json") << R"({"objects": [{"name": "OnlyHere"}]})";
  AppOptions o;
  o.headless = o.testRun = true;
  o.content = dir.string();
  std::string err;
  auto w = makeWorld(o, err);
  ASSERT_TRUE(w) << err;
  w->device().setEcho(false);
  ScenarioRunner r(*w);
  // Home is in both catalogues and must give the folder's scene, the one with OnlyHere. Play0 and
  // SelectScreen come from the game's own catalogue, and OnlyHere must be gone after the last
  // load.
  EXPECT_EQ(r.runText("load Extra\nexpect exists OnlyHere\nload Home\nexpect exists OnlyHere\n"
                      "load Play0\nexpect exists Sponge\nload SelectScreen\nexpect missing "
                      "OnlyHere",
                      "t.scn"),
            0)
      << r.failure();
  w->shutdown();

  // Without the folder the game knows no such scene.
  o.content.clear();
  auto plain = makeWorld(o, err);
  ASSERT_TRUE(plain) << err;
  plain->device().setEcho(false);
  ScenarioRunner p(*plain);
  EXPECT_EQ(p.runText("load Extra", "t.scn"), 1);
  EXPECT_EQ(p.failure(), "t.scn:1: load Extra\n  seen: scene 'Extra' was refused");
  plain->shutdown();
  std::filesystem::remove_all(dir);
}

// ---- autoplay ----

TEST(Autoplay, LeavingObjectsAreKnownByTheirWordsAndTheirActions) {
  // A word counts only when it is whole in mixed-case spelling: btnHome and ReplayGame match, but
  // Background, Nextdoor and Homestead run on in small letters after the word and do not.
  struct Case {
    const char* name;
    bool word;
  } words[] = {{"HomeButton", true},  {"btnHome", true},    {"BackButton", true},
               {"Background", false}, {"NextLevel", true},  {"Nextdoor", false},
               {"Quit", true},        {"ReplayGame", true}, {"Homestead", false},
               {"FlowerRed", false}};
  for (const Case& c : words) {
    bool any = false;
    for (const char* w : {"Home", "Back", "Replay", "Next", "Quit"})
      any = any || nameHasWord(c.name, w);
    EXPECT_EQ(any, c.word) << c.name;
  }
}

// Opens Home when clicked: a way out that autoplay cannot tell from its name or fields.
class Trapdoor : public Behaviour {
 public:
  void onClick() override { world().loadScene("Home"); }
};

TEST_F(Runner, AutoplayFinishesPlay0AndFailsNamingWhereItStuckOrLeft) {
  {
    ScenarioRunner r(*world);
    ASSERT_EQ(r.runText("load Play0\nautoplay 60 seed 7\nexpect active SuccessScreen\n"
                        "expect scene Play0",
                        "t.scn"),
              0)
        << r.failure();
    const std::string line = "autoplay: success after ";
    bool said = false;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test; the
    // time after the prefix is left open.
    for (auto& l : world->device().logLines()) said = said || l.rfind(line, 0) == 0;
    EXPECT_TRUE(said);
  }
  // Every leaving object of Play0 is known as such (its quit dialog's quit buttons too), and
  // the tools and flowers are not.
  for (GameObject* o : world->objects()) {
    const bool out = o->name() == "HomeButton" || o->name() == "NextButton" ||
                     o->name() == "DialogQuit" || o->name() == "QuitOnline" ||
                     o->name() == "QuitOffline" || o->name() == "RateButton";
    // Checked both ways for every object: the six names must be seen as leaving, and any other
    // object reported as leaving fails the test too.
    EXPECT_EQ(leavesLevel(*o), out) << o->name();
  }

  SetUp();
  {
    ScenarioRunner r(*world);
    // With the Sponge inactive the first step cannot be finished, so autoplay must use up its 5 s
    // and name the group where it stuck. Only the start of the message is compared.
    EXPECT_EQ(r.runText("load Play0\nframes 1\ndeactivate Sponge\nautoplay 5 seed 3", "t.scn"), 1);
    EXPECT_EQ(r.failure().rfind("t.scn:4: autoplay 5 seed 3\n  seen: no success screen after 5 s "
                                "(seed 3): stuck in step group 'Gr1'",
                                0),
              0u)
        << r.failure();
  }

  SetUp();
  {
    // The registry belongs to the world, so this comes after SetUp() and before the component is
    // added.
    world->registry().add<Trapdoor>("Trapdoor");
    ScenarioRunner r(*world);
    ASSERT_EQ(r.runText("load Play0", "t.scn"), 0);
    GameObject& hatch = world->create("Hatch");
    // At 20 x 20 units the box is larger than the 6 x 10 view both ways, so autoplay's taps can
    // hardly miss it.
    hatch.addComponent<BoxCollider2D>().size = {20, 20, 0};
    hatch.addComponent<Trapdoor>();
    EXPECT_EQ(r.runText("autoplay 30 seed 1", "t.scn"), 1);
    EXPECT_NE(r.failure().find("seen: left the level for 'Home' after "), std::string::npos)
        << r.failure();
    EXPECT_NE(r.failure().find("last: tapped Hatch"), std::string::npos) << r.failure();
  }

  SetUp();
  ScenarioRunner r(*world);
  // until ends the run successfully when the named object comes up, with no success screen needed.
  // The next script shows that a time of 0 is refused as bad usage.
  EXPECT_EQ(
      r.runText("load Play0\nautoplay 60 seed 2 until PopupPanel\nexpect exists Popup", "t.scn"), 0)
      << r.failure();
  EXPECT_EQ(r.runText("autoplay 0", "t.scn"), 1);
  EXPECT_EQ(r.failure(),
            "t.scn:1: autoplay 0\n  seen: usage: autoplay SECONDS [seed N] [until NAME]");
}

// Destroys the next of its targets every 0.1 s of game time.
class Shredder : public Behaviour {
 public:
  // Handles, not pointers: get() gives null once an object is gone, whether this class destroyed
  // it or its parent group took it along, so the loop passes over it.
  std::vector<Handle<GameObject>> targets;
  void onUpdate() override {
    left_ -= world().time().delta;
    if (left_ > 0) return;
    // The time past zero is dropped, not carried over. At 60 frames a second a turn takes six or
    // seven frames, and the return below limits it to one object, the first still alive.
    left_ = 0.1f;
    for (auto& t : targets)
      if (GameObject* g = t.get()) return world().destroy(*g);
  }

 private:
  float left_ = 0.1f;
};

// Targets of the step group that go while a stroke runs (marks treated away, the group sliding
// off and destroyed) are never read after they are gone (AddressSanitizer watches the runs).
TEST_F(Runner, AutoplayStrokesOnWhileTheTargetsItAimsAtAreDestroyed) {
  world->registry().add<Shredder>("Shredder");
  ScenarioRunner r(*world);
  ASSERT_EQ(r.runText("load Play0\nwait 3.5", "t.scn"), 0) << r.failure();
  GameObject* group = world->find("Gr1");
  ASSERT_NE(group, nullptr);
  // Made without a parent, so it goes on working if Gr1 is destroyed; the spots are children of
  // Gr1 and go with it.
  auto& shredder = world->create("Shredder").addComponent<Shredder>();
  for (int i = 0; i < 40; ++i) {
    GameObject& spot = world->create("Spot" + std::to_string(i), group);
    // The spots run from x -2.0 to 1.9 at y 1, 0.1 apart with a radius of 0.3, so they overlap and
    // a stroke across them has many targets at once.
    spot.setPosition({-2.0f + 0.1f * float(i), 1.0f, 0});
    spot.addComponent<CircleCollider2D>().radius = 0.3f;
    shredder.targets.push_back(spot.handle());
  }
  // The runs share one world and their results are ignored, because what matters is that no
  // destroyed target is read. Up to 9 s pass in all, while 40 turns of at most seven frames need
  // about 4.7 s.
  for (int seed = 1; seed <= 6; ++seed)
    r.runText("autoplay 1.5 seed " + std::to_string(seed), "t.scn");  // success or not
  // Targets go in list order, so when the last spot is gone the whole list is, unless the group
  // went first and took them all.
  EXPECT_EQ(world->find("Spot39"), nullptr);
}

// Wakes its chick when pressed.
class Hatcher : public Behaviour {
 public:
  Handle<GameObject> chick;
  void onPress() override {
    // The collider's enabled flag is the whole awake state: Chick::onUpdate() reads it and
    // Chick::onRelease() clears it.
    if (GameObject* c = chick.get()) c->getComponent<Collider>()->setEnabled(true);
  }
};

// Awake (its collider on) it follows the pointer, pressed or not. Touching the nest shows
// `done`; a release of a touch that began on it sends it home asleep.
class Chick : public Behaviour {
 public:
  Handle<GameObject> nest, done;
  Vec3 home;
  void onUpdate() override {
    if (!gameObject().getComponent<Collider>()->enabled()) return;
    const Vec3 p = worldPointer(world());
    gameObject().setPosition({p.x, p.y, 0});
  }
  void onRelease() override {
    gameObject().setPosition(home);
    gameObject().getComponent<Collider>()->setEnabled(false);
  }
  void onContactBegin(Collider& other) override {
    // With the nest gone get() is null and matches no object, and done is tested before it is
    // used. Contact is possible only while awake, as the collider is off otherwise.
    if (&other.gameObject() == nest.get() && done.get()) done->setActive(true);
  }
};

// A thing a tap picks up, that follows the finger and must be laid on a bare target: autoplay
// carries it there (or touches the target) for every seed, in a made-up level and in Play5's
// cucumber step.
TEST_F(Runner, AutoplayCarriesWhatATapPickedUpOntoItsTarget) {
  for (int seed = 1; seed <= 5; ++seed) {
    // Every seed starts with a new world, so both behaviours are registered again before they are
    // added.
    SetUp();
    world->registry().add<Hatcher>("Hatcher");
    world->registry().add<Chick>("Chick");
    GameObject& done = world->create("Done");
    // Done starts hidden and only the chick's contact with the nest shows it, so reaching it means
    // the carrying worked.
    done.setActive(false);
    GameObject& nest = world->create("Nest");
    nest.setPosition({0, 3, 0});
    nest.addComponent<CircleCollider2D>().radius = 0.5f;
    nest.getComponent<Collider>()->isTrigger = true;
    GameObject& chick = world->create("Chick");
    chick.setPosition({2, -3, 0});
    chick.addComponent<CircleCollider2D>().radius = 0.4f;
    // Starts asleep, so the first move has to be a press on the hatcher. Chick and hatcher do not
    // overlap: the hatcher ends at x 0.75 and the chick begins at 1.6. Contact with the nest needs
    // the centres within 0.5 + 0.4 = 0.9 units.
    chick.getComponent<Collider>()->setEnabled(false);
    Chick& c = chick.addComponent<Chick>();
    c.nest = nest.handle();
    c.done = done.handle();
    // Read after setPosition(), so a release sends the chick back to (2, -3).
    c.home = chick.position();
    GameObject& hatcher = world->create("Hatcher");
    hatcher.setPosition({0, -3, 0});
    hatcher.addComponent<BoxCollider2D>().size = {1.5f, 1.5f, 0};
    hatcher.addComponent<Hatcher>().chick = chick.handle();
    ScenarioRunner r(*world);
    EXPECT_EQ(r.runText("autoplay 30 seed " + std::to_string(seed) + " until Done", "t.scn"), 0)
        << "seed " << seed << ": " << r.failure();
  }
  for (int seed : {3, 9}) {
    SetUp();
    ScenarioRunner r(*world);
    // Success alone is not enough: Slice must also be missing at the end. The 180 is a limit, and
    // autoplay stops earlier once the success screen is up.
    EXPECT_EQ(r.runText("load Play5\nautoplay 180 seed " + std::to_string(seed) +
                            "\nexpect active SuccessScreen\nexpect missing Slice",
                        "t.scn"),
              0)
        << r.failure();
  }
}

}  // namespace
}  // namespace ov
