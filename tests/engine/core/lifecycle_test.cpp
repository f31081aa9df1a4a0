/*
 * Checks the order and number of the callbacks a component gets as its object is created, switched
 * on and off, and destroyed. Recorders write each callback into the fixture's journal, and the
 * tests compare the joined text after stepping the World with frame(). Activation calls create and
 * enable, while start and update come from the next frame. A recorder stays silent until its
 * journal is set, so tests that want to see create attach it to an object that is still inactive.
 * The later tests check that finds and handles follow destruction and activation at once.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace ov::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { prepare(w); }
  Recorder& add(GameObject& o, const std::string& label) {
    auto& r = o.addComponent<Recorder>();
    r.journal = &j;
    r.label = label;
    return r;
  }
  World w;
  Journal j;
};

TEST_F(Lifecycle, CreateEnableThenStartBeforeFirstUpdateThenDestroy) {
  GameObject& o = w.create("a");
  add(o, "a");  // journal set after attach: create/enable happen inside addComponent
  j.lines.clear();
  GameObject& p = w.create("p");
  p.setActive(false);
  Recorder& r = p.addComponent<Recorder>();
  r.journal = &j;
  r.label = "p";
  // create and enable run inside this call, before any frame; start has to wait for the frame.
  p.setActive(true);
  EXPECT_EQ(j.joined(), "p:create p:enable");
  j.lines.clear();
  w.frame(1 / 60.f);
  // Both starts come before either update, so an update can rely on every other component here
  // having started.
  EXPECT_EQ(j.joined(), "a:start p:start a:update p:update");
  j.lines.clear();
  w.destroy(p);
  w.frame(1 / 60.f);
  EXPECT_EQ(j.joined(), "p:disable p:destroy a:update");
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationAndReactivationDoesNotRecreate) {
  Json doc;
  std::string err;
  ASSERT_TRUE(parseJsonText(R"({"objects": [
      {"name": "parent", "active": false, "children": [
        {"name": "kid", "components": [{"type": "Recorder", "label": "kid"}]}]}]})",
                            doc, err));
  // The built objects are not in the World until adopt(), which leaves time to set the journal
  // before any callback can run.
  SceneBuild b = buildScene(w, doc, "t.json");
  ASSERT_TRUE(b.ok());
  GameObject* kid = b.roots[0]->findChild("kid");
  kid->getComponent<Recorder>()->journal = &j;
  w.adopt(b.roots[0]);
  w.frame(1 / 60.f);
  EXPECT_TRUE(j.lines.empty()) << j.joined();

  b.roots[0]->setActive(true);
  w.frame(1 / 60.f);
  EXPECT_EQ(j.joined(), "kid:create kid:enable kid:start kid:update");
  j.lines.clear();
  // Off and on within one frame are both delivered, but create and start are not repeated.
  b.roots[0]->setActive(false);
  b.roots[0]->setActive(true);
  w.frame(1 / 60.f);
  EXPECT_EQ(j.joined(), "kid:disable kid:enable kid:update");
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrStarted) {
  GameObject& o = w.create("o");
  o.setActive(false);
  // The inactive object holds back the callbacks, so the component can be disabled before enable
  // would run.
  Recorder& r = add(o, "r");
  r.setEnabled(false);
  o.setActive(true);
  w.frame(1 / 60.f);
  EXPECT_EQ(j.joined(), "r:create");
  r.setEnabled(true);
  w.frame(1 / 60.f);
  EXPECT_EQ(j.joined(), "r:create r:enable r:start r:update");
}

TEST_F(Lifecycle, DestroyedObjectLeavesFindsAtOnceAndHandlesReadEmpty) {
  GameObject& a = w.create("twin");
  GameObject& b = w.create("twin");
  a.setTag("mark");
  b.setTag("mark");
  GameObject& kid = w.create("kid", &a);
  Handle<GameObject> ha = a.handle(), hk = kid.handle();
  Recorder& r = add(kid, "k");
  Handle<Recorder> hr = r.handle<Recorder>();

  EXPECT_EQ(w.find("twin"), &a);
  EXPECT_EQ(w.findAllWithTag("mark").size(), 2u);
  // Destroying the parent takes the child and its component along: names, tags and handles all
  // stop finding them before the next frame.
  w.destroy(a);
  EXPECT_EQ(w.find("twin"), &b);
  EXPECT_EQ(w.find("kid"), nullptr);
  EXPECT_EQ(w.findAllWithTag("mark"), std::vector<GameObject*>{&b});
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hk);
  EXPECT_FALSE(hr);
  // From here on a, kid and r refer to freed objects and must not be used; only the handles may be
  // asked.
  w.frame(1 / 60.f);  // freed here; handles stay empty
  EXPECT_FALSE(ha);
  EXPECT_EQ(w.objectCount(), 1u);
}

TEST_F(Lifecycle, FindsSeeActiveObjectsOnlyInSceneOrder) {
  GameObject& first = w.create("n");
  GameObject& second = w.create("n");
  first.setTag("t");
  second.setTag("t");
  first.setActive(false);
  EXPECT_EQ(w.find("n"), &second);
  EXPECT_EQ(w.findWithTag("t"), &second);
  // The object returns to its old place ahead of the second one, although it was activated later.
  first.setActive(true);
  EXPECT_EQ(w.find("n"), &first);
  EXPECT_EQ(w.findAllWithTag("t"), (std::vector<GameObject*>{&first, &second}));
  // a child of an inactive parent is invisible too; renaming moves it in the index
  GameObject& kid = w.create("kid", &second);
  second.setActive(false);
  EXPECT_EQ(w.find("kid"), nullptr);
  second.setActive(true);
  kid.setName("renamed");
  EXPECT_EQ(w.find("kid"), nullptr);
  EXPECT_EQ(w.find("renamed"), &kid);
}

TEST_F(Lifecycle, ComponentDestroyedAloneStopsItsCallbacks) {
  GameObject& o = w.create("o");
  Recorder& r = add(o, "r");
  w.frame(1 / 60.f);
  j.lines.clear();
  // The component is gone from its object at once, and it gets disable and destroy but no further
  // update.
  w.destroy(r);
  EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
  w.frame(1 / 60.f);
  EXPECT_EQ(j.joined(), "r:disable r:destroy");
}

}  // namespace
}  // namespace ov::test
