/*
 * Steps a world by hand and checks which contact callbacks reach which objects, in what order and
 * in which fixed step. Probes write their callbacks into one shared journal, and a test takes its
 * text after a group of frames, so a single string compare covers missing, extra and misplaced
 * events. Frame lengths carry meaning: 0.02 s is one physics step, a shorter frame may run none,
 * and a longer one several. Hooks on a probe change the world from inside a callback, where pairs
 * of the same step are still waiting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register.h"

namespace ov {
namespace {

// One journal serves all probes of a world, which keeps the order of events across objects. Taking
// the text also empties it, so each check sees only what came since the last one.
struct Journal {
  std::vector<std::string> lines;
  // Everything noted since the last take, joined by " | ".
  std::string take() {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " | ") + l;
    lines.clear();
    return out;
  }
};

// Notes every contact callback as "<own object> <event> <other object>".
class Probe : public Behaviour {
 public:
  // Null keeps the probe silent, as for one built from a scene until a test sets it.
  Journal* journal = nullptr;
  // Runs after the event is noted, so a hook that destroys its own object still leaves that line
  // in the journal.
  std::function<void(const std::string& event, Collider& other)> hook;
  // Stays at -1 until the first callback.
  float deltaSeen = -1;

  void onContactBegin(Collider& other) override { note("begin", other); }
  void onContactStay(Collider& other) override { note("stay", other); }
  void onContactEnd(Collider& other) override { note("end", other); }

 private:
  void note(const std::string& event, Collider& other) {
    // Read during the callback because the world shows the step length only then; after the frame,
    // delta is the frame's own again.
    deltaSeen = world().time().delta;
    if (journal)
      journal->lines.push_back(gameObject().name() + " " + event + " " + other.gameObject().name());
    if (hook) hook(event, other);
  }
};

class Contacts : public ::testing::Test {
 protected:
  void SetUp() override {
    w.device().setEcho(false);
    registerPhysics(w);
    // Lets scene text name the type. Adding a Probe from code works without it.
    w.registry().add<Probe>("Probe");
  }
  // An object with a 1 x 1 box collider and a Probe.
  GameObject& body(const std::string& name, Vec3 at, bool trigger = true) {
    GameObject& o = w.create(name);
    o.setLocalPosition(at);
    o.addComponent<BoxCollider2D>().isTrigger = trigger;
    o.addComponent<Probe>().journal = &j;
    return o;
  }
  // For objects that have a Probe; there is no check for null.
  static Probe& probe(GameObject& o) { return *o.getComponent<Probe>(); }
  // Frames of exactly one fixed step each.
  void steps(int n = 1) {
    for (int i = 0; i < n; ++i) w.frame(0.02f);
  }
  PhysicsWorld& physics() { return *w.subsystem<PhysicsWorld>(); }

  World w;
  Journal j;
};

TEST_F(Contacts, BeginThenStayEachStepThenEndWhenApart) {
  body("a", {0, 0, 0});
  GameObject& b = body("b", {5, 0, 0});
  steps();
  EXPECT_EQ(j.take(), "");
  // The boxes reach 0.5 to each side, so they overlap while the centres are at most 1 apart: 0.5
  // is a contact, 1.5 below is not.
  b.setPosition({0.5f, 0, 0});
  steps();
  EXPECT_EQ(j.take(), "a begin b | b begin a");
  steps(2);
  EXPECT_EQ(j.take(), "a stay b | b stay a | a stay b | b stay a");
  // A pair counts once, though both of its objects are told.
  EXPECT_EQ(physics().contactCount(), 1u);
  b.setPosition({1.5f, 0, 0});
  steps();
  EXPECT_EQ(j.take(), "a end b | b end a");
  steps();
  EXPECT_EQ(j.take(), "");
  EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(Contacts, PairsNeedATriggerAndTwoObjects) {
  GameObject& a = body("a", {0, 0, 0});
  a.addComponent<CircleCollider2D>();  // solid: no pair with b's solid box, none with a's own
  body("b", {0.2f, 0, 0}, false);
  body("c", {0.4f, 0, 0}, false);  // solid with solid b: nothing
  steps();
  // Only a's trigger box makes pairs here, one with b and one with c.
  EXPECT_EQ(j.take(), "a begin b | b begin a | a begin c | c begin a");
  EXPECT_EQ(physics().contactCount(), 2u);
}

// One side stops counting between two steps (as an onUpdate would do it); the next step
// tells the end to the live components of both objects.
TEST(ContactEnds, ComeInTheNextStepToWhatIsStillLive) {
  struct Case {
    const char* what;
    std::function<void(World&, GameObject& b)> act;
    // What the first step after the change must note; afterwards is for the step that follows. If
    // just b's collider is gone, b still hears the end. If b itself is inactive or destroyed, only
    // a does.
    const char* endStep;
    const char* afterwards;
  } cases[] = {
      {"b moved away",
       [](World&, GameObject& b) {
         b.setPosition({3, 0, 0});
       },
       "a end b | b end a", ""},
      {"b's collider disabled",
       [](World&, GameObject& b) { b.getComponent<BoxCollider2D>()->setEnabled(false); },
       "a end b | b end a", ""},
      {"b's collider destroyed",
       [](World& w, GameObject& b) { w.destroy(*b.getComponent<BoxCollider2D>()); },
       "a end b | b end a", ""},
      {"b deactivated", [](World&, GameObject& b) { b.setActive(false); }, "a end b", ""},
      {"b destroyed", [](World& w, GameObject& b) { w.destroy(b); }, "a end b", ""},
      // a disabled behaviour still hears its object's contacts
      {"b's probe disabled",
       [](World&, GameObject& b) { b.getComponent<Probe>()->setEnabled(false); },
       "a stay b | b stay a", "a stay b | b stay a"},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, since some of them destroy b.
    World w;
    w.device().setEcho(false);
    registerPhysics(w);
    Journal j;
    GameObject* objects[2] = {&w.create("a"), &w.create("b")};
    for (GameObject* o : objects) {
      o->addComponent<BoxCollider2D>().isTrigger = true;
      o->addComponent<Probe>().journal = &j;
    }
    w.frame(0.02f);
    ASSERT_EQ(j.take(), "a begin b | b begin a") << c.what;
    w.frame(0.005f);  // no step: the change lands between steps, and b is freed if destroyed
    c.act(w, *objects[1]);
    w.frame(0.005f);
    EXPECT_EQ(j.take(), "") << c.what;
    // The three short frames add up to 0.005 + 0.005 + 0.01 = 0.02 s, so the step falls due in
    // this one.
    w.frame(0.01f);
    EXPECT_EQ(j.take(), c.endStep) << c.what;
    w.frame(0.02f);
    EXPECT_EQ(j.take(), c.afterwards) << c.what;
  }
}

TEST_F(Contacts, DisabledBehavioursHearBeginStayAndEnd) {
  GameObject& a = body("a", {0, 0, 0});
  GameObject& b = body("b", {5, 0, 0});
  // Disabled before the first contact, so even the begin has to reach a behaviour that was never
  // enabled during a step.
  probe(a).setEnabled(false);
  probe(b).setEnabled(false);
  b.setPosition({0.5f, 0, 0});
  steps(2);
  EXPECT_EQ(j.take(), "a begin b | b begin a | a stay b | b stay a");
  b.getComponent<BoxCollider2D>()->setEnabled(false);
  steps();
  EXPECT_EQ(j.take(), "a end b | b end a");  // b is still active: its probe hears the end
}

TEST_F(Contacts, DestroyInsideABeginDropsThePairsNotYetBegun) {
  GameObject& a = body("a", {0, 0, 0});
  body("b", {0, 0, 0}, false);
  GameObject& c = body("c", {0, 0, 0}, false);
  // All three share one spot and a is the only trigger, so the pairs are a with b, then a with c.
  // Destroying c during the first must stop the second, while b still gets its own begin.
  probe(a).hook = [&](const std::string& event, Collider& other) {
    if (event == "begin" && other.gameObject().name() == "b") w.destroy(c);
  };
  steps();
  EXPECT_EQ(j.take(), "a begin b | b begin a");  // a and c never began
  steps();
  EXPECT_EQ(j.take(), "a stay b | b stay a");  // so they do not end either
  EXPECT_EQ(physics().contactCount(), 1u);
}

TEST_F(Contacts, DisableInsideAStayEndsThePairsStillToCome) {
  GameObject& a = body("a", {0, 0, 0});
  body("b", {0, 0, 0}, false);
  GameObject& c = body("c", {0, 0, 0}, false);
  steps();
  // Throws away the begins, so the next text holds only the step with the hook.
  j.take();
  // The pair of a and c is already in contact when c's collider goes off halfway through the step.
  // Its turn comes after a and b, so it ends in this same step instead of staying once more.
  probe(a).hook = [&](const std::string& event, Collider& other) {
    if (event == "stay" && other.gameObject().name() == "b")
      c.getComponent<BoxCollider2D>()->setEnabled(false);
  };
  steps();
  EXPECT_EQ(j.take(), "a stay b | b stay a | a end c | c end a");
  // The end was told once and must not come again.
  steps();
  EXPECT_EQ(j.take(), "a stay b | b stay a");
}

TEST_F(Contacts, SideDestroyedByItsOwnCallbackIsEndedForTheOther) {
  GameObject& a = body("a", {0, 0, 0});
  body("b", {0, 0, 0});
  probe(a).hook = [&](const std::string& event, Collider&) {
    if (event == "begin") w.destroy(a);
  };
  steps();
  // The destroyed a is still handed to b in this step, so both begins are noted.
  EXPECT_EQ(j.take(), "a begin b | b begin a");
  steps();
  // Only b is left to tell. Its probe reads a's name from the collider it is given, so a destroyed
  // side has to stay readable until its end has been delivered.
  EXPECT_EQ(j.take(), "b end a");
}

TEST_F(Contacts, SlowFrameRunsSeveralStepsAndTheCapIsEight) {
  body("a", {0, 0, 0});
  body("b", {0, 0, 0});
  // 0.1 s holds five steps of 0.02 s: one begin and four stays.
  w.frame(0.1f);
  EXPECT_EQ(j.take(),
            "a begin b | b begin a | a stay b | b stay a | a stay b | b stay a | a stay b | b stay "
            "a | a stay b | b stay a");
  w.time().timeScale = 2;  // 0.2 s of game time: ten steps due, eight run
  w.frame(0.1f);
  // Eight steps with two lines each.
  EXPECT_EQ(j.lines.size(), 16u);
}

TEST_F(Contacts, NoStepsWhileTimeScaleIsZero) {
  body("a", {0, 0, 0});
  GameObject& b = body("b", {0, 0, 0});
  w.time().timeScale = 0;
  // Scaled time does not advance, so no step falls due, however many frames run.
  steps(5);
  EXPECT_EQ(j.take(), "");
  w.time().timeScale = 1;
  steps();
  EXPECT_EQ(j.take(), "a begin b | b begin a");
  w.time().timeScale = 0;
  // Moved apart during the pause. The contact is kept as it was, and its end comes with the first
  // step after time runs again.
  b.setPosition({4, 0, 0});
  steps(3);
  EXPECT_EQ(j.take(), "");
  w.time().timeScale = 1;
  steps();
  EXPECT_EQ(j.take(), "a end b | b end a");
}

TEST_F(Contacts, CallbacksSeeTheStepLengthAsFrameTime) {
  GameObject& a = body("a", {0, 0, 0});
  body("b", {0, 0, 0});
  // 0.01 s is left over, too little for a third step.
  w.frame(0.05f);  // two steps
  EXPECT_FLOAT_EQ(probe(a).deltaSeen, 0.02f);
  EXPECT_FLOAT_EQ(w.time().delta, 0.05f);
}

TEST_F(Contacts, CollidersLoadFromSceneFieldsAndBadValuesAreRefused) {
  Json doc;
  std::string err;
  ASSERT_TRUE(parseJsonText(R"({"objects": [
      {"name": "tool", "position": [1, 1], "components": [
        {"type": "BoxCollider2D", "size": [2, 0.5], "offset": [0, 1], "isTrigger": true},
        {"type": "Probe"}]},
      {"name": "mark", "position": [1, 3], "components": [
        {"type": "CircleCollider2D", "radius": 0.75, "offset": [0.5, 0]}, {"type": "Probe"}]}]})",
                            doc, err))
      << err;
  SceneBuild b = buildScene(w, doc, "t.json");
  // The message is evaluated only on failure, so errors[0] is not touched when the list is empty.
  ASSERT_TRUE(b.ok()) << b.errors[0];
  for (auto& r : b.roots) {
    // Scene text cannot carry a pointer, so each probe gets its journal here, before the first
    // step.
    r->getComponent<Probe>()->journal = &j;
    w.adopt(r);
  }
  auto* box = b.roots[0]->getComponent<BoxCollider2D>();
  EXPECT_TRUE(box->isTrigger);
  // Position (1, 1) plus offset (0, 1) puts the centre at (1, 2), so the box covers x 0 to 2 and y
  // 1.75 to 2.25.
  EXPECT_TRUE(box->contains({1.9f, 2.2f, 0}));
  EXPECT_FALSE(box->contains({1, 1.5f, 0}));
  // The circle's centre is (1.5, 3), so with radius 0.75 it reaches x = 2.25.
  EXPECT_TRUE(b.roots[1]->getComponent<CircleCollider2D>()->contains({2.2f, 3, 0}));
  steps();
  // The circle's lowest point, (1.5, 2.25), just meets the top edge of the box, and touching
  // counts as contact.
  EXPECT_EQ(j.take(), "tool begin mark | mark begin tool");

  ASSERT_TRUE(parseJsonText(
      R"({"objects": [{"name": "x", "components": [{"type": "CircleCollider2D", "radius": "big"}]}]})",
      doc, err));
  SceneBuild bad = buildScene(w, doc, "bad.json");
  ASSERT_FALSE(bad.ok());
  // The reason must name the component and the field, so a scene's author can find the bad value.
  EXPECT_NE(bad.errors[0].find("components[0].radius"), std::string::npos) << bad.errors[0];
}

TEST_F(Contacts, BrokenTransformIsReportedOnceAndTakesNoPart) {
  body("a", {0, 0, 0});
  GameObject& b = body("b", {0, 0, 0});
  // A NaN scale leaves the box without a usable shape. It sits out all three steps but is logged
  // in only one of them.
  b.setLocalScale({std::numeric_limits<float>::quiet_NaN(), 1, 1});
  steps(3);
  EXPECT_EQ(j.take(), "");
  size_t reports = 0;
  for (auto& line : w.device().logLines())
    if (line.find("'b'") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1u);
  // Only a took part in the last step.
  EXPECT_EQ(physics().lastStep().colliders, 1u);
}

TEST_F(Contacts, CollidersLiveBeforeThePhysicsWorldAreTakenIn) {
  World late;
  late.device().setEcho(false);
  late.registry().add<Probe>("Probe");
  Journal lj;
  for (const char* name : {"a", "b"}) {
    GameObject& o = late.create(name);
    o.addComponent<BoxCollider2D>().isTrigger = true;
    o.addComponent<Probe>().journal = &lj;
  }
  // Both boxes already exist here, so registering has to pick up live colliders and not just those
  // added later.
  registerPhysics(late);
  registerPhysics(late);  // a second call changes nothing
  late.frame(0.02f);
  // Each begin comes once, so the second registration did not take the colliders in twice.
  EXPECT_EQ(lj.take(), "a begin b | b begin a");
}

}  // namespace
}  // namespace ov
