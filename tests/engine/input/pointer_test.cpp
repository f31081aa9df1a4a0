/*
 * Moves a pointer over box and circle colliders and checks which object hears enter, exit, press,
 * release and click, and in what order. frameAt() turns a world point into a screen position, sets
 * the button edges in the World's InputState and runs one frame; the dispatch in that frame calls
 * the Clicker on the topmost object, which writes a line to the shared Journal. Tests compare the
 * text from take(), which also empties the journal, so each check covers just the events since the
 * last one. Hover lasts between frames, so an enter is noted only when the topmost object changes.
 */
#include "engine/input/pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/pointer_dispatch.h"
#include "engine/input/register.h"
#include "engine/input/ui_hit_tester.h"
#include "engine/physics/collider.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"

namespace ov {
namespace {

// Collects event lines in the order they arrive. take() joins them with " | " and clears them;
// with no events it gives an empty string, which is how tests check for silence.
struct Journal {
  std::vector<std::string> lines;
  std::string take() {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " | ") + l;
    lines.clear();
    return out;
  }
};

// Notes every pointer callback as "<object> <event>".
class Clicker : public Behaviour {
 public:
  // Not owned; while null, events are not written down.
  Journal* journal = nullptr;
  // Runs inside the callback, after the event is noted, so a test can change the world in the
  // middle of a dispatch.
  std::function<void(const std::string& event)> hook;

  void onPress() override { note("press"); }
  void onRelease() override { note("release"); }
  void onClick() override { note("click"); }
  void onPointerEnter() override { note("enter"); }
  void onPointerExit() override { note("exit"); }

 private:
  void note(const std::string& event) {
    if (journal) journal->lines.push_back(gameObject().name() + " " + event);
    if (hook) hook(event);
  }
};

// Where a target stands in the drawing order.
struct Look {
  bool renderer = true;
  std::string layer = "Default";
  int order = 0;
  // Goes on the object's transform, so it counts even when there is no renderer, while layer and
  // order are then unused.
  float z = 0;
  bool rendererEnabled = true;
};

class Pointer : public ::testing::Test {
 protected:
  void SetUp() override { setUpWorld(); }
  void setUpWorld() {
    w.device().setEcho(false);
    registerRender(w);
    registerInput(w);
    GameObject& cam = w.create("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    camera = &cam.addComponent<Camera>();
  }
  // An object with a 2 x 2 box collider and a Clicker.
  GameObject& target(const std::string& name, Vec3 at, const Look& look = {}) {
    GameObject& o = w.create(name);
    // The z comes from the look; the z of `at` is ignored.
    o.setLocalPosition({at.x, at.y, look.z});
    // Centred on the object, so it reaches 1 unit to each side: at x = 0.5 it covers -0.5 to 1.5.
    o.addComponent<BoxCollider2D>().size = {2, 2, 0};
    if (look.renderer) {
      auto& r = o.addComponent<SpriteRenderer>();
      r.setSortingLayer(look.layer);
      r.sortingOrder = look.order;
      r.setEnabled(look.rendererEnabled);
    }
    o.addComponent<Clicker>().journal = &j;
    return o;
  }
  // One frame with the pointer at a world point; the edges hold for this frame only.
  void frameAt(Vec3 worldPoint, bool down = false, bool up = false) {
    InputState& in = w.input();
    in.pointerScreen = camera->worldToScreen(worldPoint);
    in.pointerDown = down;
    in.pointerUp = up;
    // The held state outlives the frame, unlike the edges. When both edges come in one frame, the
    // up is applied last and the button ends up not held.
    if (down) in.pointerHeld = true;
    if (up) in.pointerHeld = false;
    w.frame(1 / 60.f);
  }
  // Destroys every object but the camera and lets a frame free them.
  void clearTargets() {
    for (GameObject* o : w.objects())
      if (o != &camera->gameObject()) w.destroy(*o);
    // Far from the targets, so no new enter comes; any exit lines are thrown away with the rest of
    // the journal.
    frameAt({50, 50, 0});
    j.take();
  }
  void press(Vec3 p) { frameAt(p, true, false); }
  void release(Vec3 p) { frameAt(p, false, true); }

  World w;
  Camera* camera = nullptr;
  Journal j;
};

TEST_F(Pointer, ClickNeedsTheReleaseOverThePressedCollider) {
  target("a", {0, 0, 0});
  frameAt({0.5f, 0, 0});
  EXPECT_EQ(j.take(), "a enter");
  press({0.5f, 0, 0});
  EXPECT_EQ(j.take(), "a press");
  release({-0.5f, 0.5f, 0});
  EXPECT_EQ(j.take(), "a release | a click");

  press({0, 0, 0});
  // The press belongs to "a" even after the pointer has left it: "a" still gets the release, but
  // no click, as the pointer is no longer over its collider.
  frameAt({3, 0, 0});
  release({3, 0, 0});
  EXPECT_EQ(j.take(), "a press | a exit | a release");
  release({0, 0, 0});  // a release with nothing pressed tells nobody
  EXPECT_EQ(j.take(), "a enter");
}

TEST_F(Pointer, DownAndUpInOneFrameMakeAClick) {
  target("a", {0, 0, 0});
  frameAt({0, 0, 0}, true, true);
  EXPECT_EQ(j.take(), "a enter | a press | a release | a click");
}

TEST_F(Pointer, TopmostColliderTakesThePress) {
  struct Case {
    const char* what;
    Look a, b;  // a is made first, so b is later in scene order
    const char* winner;
  } cases[] = {
      {"sorting layer beats order", {true, "UI", 0}, {true, "Default", 99}, "a"},
      {"Particle is above Default", {true, "Particle", 0}, {true, "Default", 10}, "a"},
      {"sorting order beats z", {true, "Default", 2, 5}, {true, "Default", 1, -5}, "a"},
      {"smaller z is nearer", {true, "Default", 0, -1}, {true, "Default", 0, 0}, "a"},
      {"then later in scene order", {}, {}, "b"},
      // undrawn: layer Default, order 0, own z, above a drawn object with the same key
      {"undrawn over a background", {true, "Default", 0}, {false}, "b"},
      {"undrawn over a later background", {false}, {true, "Default", 0}, "a"},
      {"undrawn and nearer", {true, "Default", 0, 5}, {false, "", 0, -9}, "b"},
      {"a farther undrawn area is under", {true, "Default", 0, -1}, {false, "", 0, 0}, "a"},
      {"a drawn higher order is over", {true, "Default", 1}, {false}, "a"},
      {"a UI button is over", {true, "UI", 0}, {false}, "a"},
      {"without renderers z decides", {false, "", 0, -1}, {false, "", 0, 0}, "a"},
      {"a disabled renderer draws nothing", {true, "UI", 5, 0, false}, {true, "Default", 1}, "b"},
  };
  // The boxes cover x from -1 to 1 and from -0.5 to 1.5, so the press at 0.2 lies in both and rank
  // alone decides. In the last case "a" would win by its UI layer, but its renderer is disabled,
  // so it counts as undrawn with layer Default and order 0, and "b" with order 1 is above it.
  for (const Case& c : cases) {
    clearTargets();
    target("a", {0, 0, 0}, c.a);
    target("b", {0.5f, 0, 0}, c.b);
    // Starts each case with the pointer over nothing, so that the winner's enter is part of the
    // expected text.
    frameAt({5, 5, 0});
    j.take();
    press({0.2f, 0, 0});
    release({0.2f, 0, 0});
    const std::string w1 = c.winner;
    EXPECT_EQ(j.take(), w1 + " enter | " + w1 + " press | " + w1 + " release | " + w1 + " click")
        << c.what;
  }
}

// A plain TEST with its own World, because the fixture registers the renderer in SetUp, before a
// test could change the config.
TEST(PointerLayers, SortingLayersComeFromTheConfig) {
  World w;
  w.device().setEcho(false);
  // Layers are listed from bottom to top, so here "Default" lies over "UI", the reverse of the
  // usual order. "Default" is also made first, so scene order would favour "UI" and can't be what
  // decides.
  w.config().set("engine.sortingLayers", Json::array({"UI", "Default"}));
  registerRender(w);
  registerInput(w);
  w.create("Main Camera").addComponent<Camera>();
  for (const char* layer : {"Default", "UI"}) {
    GameObject& o = w.create(layer);
    o.addComponent<BoxCollider2D>();
    o.addComponent<SpriteRenderer>().setSortingLayer(layer);
  }
  EXPECT_EQ(PointerDispatch::topmostAt(w, {0, 0, 0})->gameObject().name(), "Default");
}

TEST_F(Pointer, EnterAndExitFollowTheTopmostColliderWithoutAPress) {
  GameObject& a = target("a", {0, 0, 0});
  target("b", {1.5f, 0, 0}, {true, "Default", 1});  // covers a for x in [0.5, 1]
  // At 0.8 both boxes are under the pointer and "b" wins by its order; at 2 it is still over "b",
  // so nothing is noted; at 0.2 only "a" is left.
  const struct {
    Vec3 at;
    const char* journal;
  } path[] = {
      {{-5, 0, 0}, ""}, {{-0.5f, 0, 0}, "a enter"},         {{0.8f, 0, 0}, "a exit | b enter"},
      {{2, 0, 0}, ""},  {{0.2f, 0, 0}, "b exit | a enter"}, {{5, 0, 0}, "a exit"},
  };
  for (auto& step : path) {
    frameAt(step.at);
    EXPECT_EQ(j.take(), step.journal) << step.at.x;
  }
  frameAt({0, 0, 0});
  EXPECT_EQ(j.take(), "a enter");
  // The pointer does not move here: hover is worked out again each frame, so a change in the
  // colliders alone brings an exit.
  a.getComponent<BoxCollider2D>()->setEnabled(false);
  frameAt({0, 0, 0});
  EXPECT_EQ(j.take(), "a exit");
  a.getComponent<BoxCollider2D>()->setEnabled(true);
  frameAt({0, 0, 0});
  w.destroy(*a.getComponent<BoxCollider2D>());  // the collider goes, its object stays
  frameAt({0, 0, 0});
  EXPECT_EQ(j.take(), "a enter | a exit");
}

TEST_F(Pointer, NonBlockingHitTesterLetsThePointerThrough) {
  struct Case {
    const char* what;
    bool blocks;
    bool testerEnabled;
    const char* pressed;
  } cases[] = {
      {"blocking", true, true, "front press"},
      {"not blocking", false, true, "back press"},
      {"not blocking but disabled", false, false, "front press"},
  };
  for (const Case& c : cases) {
    clearTargets();
    target("back", {0, 0, 0});
    GameObject& front = target("front", {0, 0, 0}, {true, "UI", 0});
    // A disabled tester has no say, so the front collider blocks as if there were no tester.
    auto& tester = front.addComponent<UIHitTester>();
    tester.blocksRaycasts = c.blocks;
    tester.setEnabled(c.testerEnabled);
    frameAt({5, 5, 0});
    j.take();
    press({0, 0, 0});
    j.lines.erase(j.lines.begin());  // the enter
    EXPECT_EQ(j.take(), c.pressed) << c.what;
    // Ends the press, so the next case does not begin with the button held.
    release({0, 0, 0});
  }
}

TEST_F(Pointer, ReleaseGoesToThePressedObjectEvenWhenItsColliderWent) {
  GameObject& a = target("a", {0, 0, 0});
  GameObject& b = target("b", {0, 0, 0});
  // Both objects have the same look and place; "b" was made later and so is on top.
  press({0, 0, 0});
  EXPECT_EQ(j.take(), "b enter | b press");
  w.destroy(*b.getComponent<BoxCollider2D>());
  // Hover is brought up to date before the release is delivered, so the exit and enter come first.
  // The release then goes to the object that was pressed, not to the one now under the pointer.
  release({0, 0, 0});
  EXPECT_EQ(j.take(), "b exit | a enter | b release");  // no click: b's collider is gone

  // No enter this time: the pointer is already over "a".
  press({0, 0, 0});
  w.destroy(a);
  release({0, 0, 0});  // the pressed object is gone: nobody hears the release
  EXPECT_EQ(j.take(), "a press");
  EXPECT_EQ(w.subsystem<PointerDispatch>()->pressed(), nullptr);
}

TEST_F(Pointer, ReleaseHandlerThatDisablesTheColliderKeepsTheClick) {
  GameObject& a = target("a", {0, 0, 0});
  // The click is settled before the release callback runs, so switching the collider off there
  // can't take it back. The loss of hover shows in the next frame.
  a.getComponent<Clicker>()->hook = [&](const std::string& event) {
    if (event == "release") a.getComponent<BoxCollider2D>()->setEnabled(false);
  };
  press({0, 0, 0});
  release({0, 0, 0});
  EXPECT_EQ(j.take(), "a enter | a press | a release | a click");
  frameAt({0, 0, 0});
  EXPECT_EQ(j.take(), "a exit");
}

TEST_F(Pointer, DisabledBehavioursHearThePointerInactiveObjectsDoNot) {
  GameObject& a = target("a", {0, 0, 0});
  a.getComponent<Clicker>()->setEnabled(false);
  auto& second = a.addComponent<Clicker>();
  second.journal = &j;
  press({0, 0, 0});
  release({0, 0, 0});
  // twice each: the disabled Clicker and the enabled one
  EXPECT_EQ(j.take(),
            "a enter | a enter | a press | a press | a release | a release | a click | "
            "a click");

  // A disabled collider takes no pointer: the pointer goes through to what lies below.
  GameObject& below = target("below", {0, 0, 0}, {true, "Default", 0, 1});
  a.getComponent<BoxCollider2D>()->setEnabled(false);
  press({0, 0, 0});
  EXPECT_EQ(j.take(), "a exit | a exit | below enter | below press");
  release({0, 0, 0});
  j.take();

  // A child of an inactive parent hears nothing, and neither does a deactivated object.
  GameObject& kid = w.create("kid", &below);
  kid.addComponent<BoxCollider2D>().size = {2, 2, 0};
  kid.addComponent<Clicker>().journal = &j;
  // "below" was under the pointer until now, yet it gets no exit either, because it is inactive
  // when the pointer leaves it.
  below.setActive(false);
  press({0, 0, 0});
  release({0, 0, 0});
  EXPECT_EQ(j.take(), "");
}

// An invisible hit area (no renderer) ranks as its nearest drawn ancestor, just above it.
TEST_F(Pointer, UndrawnHandleRanksAsItsDrawnAncestor) {
  GameObject& tool = target("tool", {0, 0, 0}, {true, "UI", 3});
  GameObject& grip = w.create("grip", &tool);
  GameObject& handle = w.create("handle", &grip);  // two levels down, grip draws nothing
  // Smaller than the tool's box, which leaves corners where the tool itself can be pressed: (0.8,
  // 0.8) is about 1.13 from the centre.
  handle.addComponent<CircleCollider2D>().radius = 0.5f;
  handle.addComponent<Clicker>().journal = &j;
  // The handle ranks with the tool's UI layer and order 3, so this order of 2 is below it. Ranked
  // as plain undrawn, in layer Default, the handle would lose here.
  target("cover", {0, 0, 0}, {true, "UI", 2});  // later in scene order, but lower order
  frameAt({5, 5, 0});
  j.take();
  press({0, 0, 0});
  release({0, 0, 0});
  EXPECT_EQ(j.take(), "handle enter | handle press | handle release | handle click");
  press({0.8f, 0.8f, 0});  // outside the handle, inside the tool
  EXPECT_EQ(j.take(), "handle exit | tool enter | tool press");
  release({0.8f, 0.8f, 0});
  j.take();
  target("lid", {0, 0, 0}, {true, "UI", 4});  // drawn over the tool: it covers the handle too
  press({0, 0, 0});
  EXPECT_EQ(j.take(), "tool exit | lid enter | lid press");
}

TEST_F(Pointer, EventsArriveWhileTimeIsStopped) {
  target("a", {0, 0, 0});
  // Clicks must work in a paused game, so the dispatch can't depend on scaled time.
  w.time().timeScale = 0;
  press({0, 0, 0});
  release({0, 0, 0});
  EXPECT_EQ(j.take(), "a enter | a press | a release | a click");
}

TEST_F(Pointer, HelpersReadThePointerThroughTheMainCamera) {
  camera->gameObject().setLocalPosition({1, 2, -10});
  // The screen's origin is the top left corner and 100 pixels are one unit. With the view's corner
  // at (-3, 5) from the camera, the point is (-3 + 4, 5 - 3) = (1, 2) from it, and the camera at
  // (1, 2) makes that (2, 4).
  w.input().pointerScreen = {400, 300, 0};
  const Vec3 p = worldPointer(w);
  EXPECT_NEAR(p.x, 2, 1e-4f);
  EXPECT_NEAR(p.y, 4, 1e-4f);
  EXPECT_NEAR(p.z, -10, 1e-4f);
  // No frame is run: the helpers read the InputState as it is now.
  w.input().pointerDown = true;
  w.input().pointerHeld = true;
  EXPECT_TRUE(pointerWentDown(w));
  EXPECT_TRUE(pointerHeld(w));
  EXPECT_FALSE(pointerWentUp(w));
  w.destroy(camera->gameObject());
  w.input().pointerScreen = {0, 0, 0};  // no camera: the reference one at the origin
  EXPECT_NEAR(worldPointer(w).x, -3, 1e-4f);
  EXPECT_NEAR(worldPointer(w).y, 5, 1e-4f);
}

}  // namespace
}  // namespace ov
