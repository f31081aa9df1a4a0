/*
 * Exercises the path from a JSON scene or prefab file to live objects in a World, and the copying
 * of objects already there. Each test of the fixture writes its files into a temporary folder,
 * registers scenes by name and loads them, then looks at the objects through finds and Recorder
 * fields. Broken files must leave the current scene untouched and log the exact place of the
 * fault. The last test needs no files and checks the parent and child arithmetic that placed
 * copies depend on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "recorder.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare(w);
    dir = fs::temp_directory_path() /
          ("ov_scene_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Must exist before scene() writes, since an ofstream creates no folders.
    fs::create_directories(dir / "scenes");
    w.assets().setRoots({dir});
  }
  void TearDown() override { fs::remove_all(dir); }
  void file(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  void scene(const std::string& name, const std::string& text) {
    file("scenes/" + name + ".json", text);
    w.setSceneFile(name, "scenes/" + name + ".json");
  }
  World w;
  fs::path dir;
};

TEST_F(Scenes, LoadKeepsSurvivorDestroysTheRestAndDropsTheirPendingCalls) {
  scene("A", R"(// comments are allowed
    {"objects": [
      {"name": "BG", "survivesLoads": true, "components": [{"type": "Recorder", "label": "bg"}]},
      {"name": "old", "components": [{"type": "Recorder"}]}]})");
  scene("B", R"({"objects": [{"name": "new", "components": [{"type": "Recorder"}]}]})");
  ASSERT_TRUE(w.loadSceneNow("A"));
  Recorder* bg = w.find("BG")->getComponent<Recorder>();
  Recorder* old = w.find("old")->getComponent<Recorder>();
  // Both calls are due after 0.5 s, and the scene change comes before that. Only the call of the
  // surviving object may still fire.
  bg->invoke("Hit", 0.5f);
  old->invoke("Hit", 0.5f);
  Handle<Recorder> oldHandle = old->handle<Recorder>();

  w.loadScene("B");
  EXPECT_EQ(w.sceneName(), "A");  // requests wait for the end of the frame
  w.frame(0.1f);
  EXPECT_EQ(w.sceneName(), "B");
  EXPECT_NE(w.find("BG"), nullptr);
  EXPECT_NE(w.find("new"), nullptr);
  EXPECT_EQ(w.find("old"), nullptr);
  EXPECT_FALSE(oldHandle);
  // With the frame above this makes about 0.7 s, well past the 0.5 s delay, so rounding of the
  // steps does not matter.
  for (int i = 0; i < 6; ++i) w.frame(0.1f);
  EXPECT_EQ(bg->hits, 1);
  // Zero shows that the call of the destroyed object was removed, not merely left waiting.
  EXPECT_EQ(w.scheduler().size(), 0u);
}

TEST_F(Scenes, ReferencesResolveByIdOrPathAndArraysLoad) {
  // "target1" matches an id on an object named "x", "Panel/Button" is a path of names from a root
  // object, and null leaves the handle empty.
  scene("R", R"({"objects": [
      {"name": "Panel", "children": [{"name": "Button"}]},
      {"name": "x", "id": "target1"},
      {"name": "a", "components": [{"type": "Recorder", "target": "target1", "numbers": [1, 2, 3]}]},
      {"name": "b", "components": [{"type": "Recorder", "target": "Panel/Button"}]},
      {"name": "c", "components": [{"type": "Recorder", "target": null}]}]})");
  ASSERT_TRUE(w.loadSceneNow("R"));
  auto* a = w.find("a")->getComponent<Recorder>();
  EXPECT_EQ(a->target.get(), w.find("x"));
  EXPECT_EQ(a->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w.find("b")->getComponent<Recorder>()->target.get(), w.find("Button"));
  EXPECT_FALSE(w.find("c")->getComponent<Recorder>()->target);
}

TEST_F(Scenes, BadEntriesAreEachReportedWithTheirPlaceAndTheSceneIsRefusedWhole) {
  scene("Good", R"({"objects": [{"name": "keep"}]})");
  // Gives the World a scene to fall back on; each refused load below must leave "keep" in place.
  ASSERT_TRUE(w.loadSceneNow("Good"));
  // Places count from zero, so objects[1] is the second object. For array fields the index of the
  // bad element follows the field: "two" is the second number and gives "numbers: [1]".
  struct Case {
    const char* json;
    const char* line;
  } cases[] = {
      {R"({"objects": [{"name": "a"}, {"name": "t", "components": [{"type": "Recorder", "target": "tool9"}]}]})",
       "Bad.json: objects[1].components[0].target: no object 'tool9'"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
       "Bad.json: objects[0].components[0]: unknown class 'Nope'"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "labell": "x"}]}]})",
       "Bad.json: objects[0].components[0].labell: unknown field of Recorder"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "label": 3}]}]})",
       "Bad.json: objects[0].components[0].label: expected text"},
      {R"({"objects": [{"name": "a", "id": "k"}, {"name": "b", "id": "k"}]})",
       "Bad.json: objects[1].id: duplicate id 'k'"},
      {R"({"objects": [{"name": "a", "children": [{"name": "b", "position": [1]}]}]})",
       "Bad.json: objects[0].children[0].position: expected [x, y] or [x, y, z]"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "numbers": [1, "two"]}]}]})",
       "Bad.json: objects[0].components[0].numbers: [1]: expected an integer"},
  };
  for (auto& c : cases) {
    // Keeps the "first:" text of a failure to the messages of this case.
    w.device().clearLog();
    scene("Bad", c.json);
    EXPECT_FALSE(w.loadSceneNow("Bad")) << c.json;
    EXPECT_TRUE(w.device().logged(c.line))
        << "wanted: " << c.line
        << "\nfirst: " << (w.device().logLines().empty() ? "" : w.device().logLines()[0]);
    EXPECT_EQ(w.sceneName(), "Good");
    EXPECT_NE(w.find("keep"), nullptr);
    EXPECT_EQ(w.find("a"), nullptr);  // nothing half-built
  }
  // Cut off in the middle of a value, so it fails in the parser instead of at a field.
  scene("Broken", "{\"objects\": [ {\"name\": ");
  EXPECT_FALSE(w.loadSceneNow("Broken"));
  EXPECT_FALSE(w.loadSceneNow("NoSuchScene"));
  EXPECT_TRUE(w.device().logged("scene: no scene named 'NoSuchScene'"));
  EXPECT_NE(w.find("keep"), nullptr);
}

TEST_F(Scenes, CopyOfTemplateRemapsInternalReferencesAndKeepsActivation) {
  scene("T", R"({"objects": [
      {"name": "outside"},
      {"name": "tmpl", "active": false, "position": [2, 3], "children": [
        {"name": "part"},
        {"name": "brain", "components": [{"type": "Recorder", "target": "tmpl/part"}]},
        {"name": "looker", "components": [{"type": "Recorder", "target": "outside"}]}]}]})");
  ASSERT_TRUE(w.loadSceneNow("T"));
  // Taken by index because finds skip inactive objects; "tmpl" is the second root in the file.
  GameObject* tmpl = w.objects()[1];
  // With no position given, the copy keeps the template's own position and its inactive state.
  GameObject* copy = w.instantiate(*tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->position(), (Vec3{2, 3, 0}));
  auto* brain = copy->findChild("brain")->getComponent<Recorder>();
  // A reference to something inside the copied tree must point into the copy. If it still pointed
  // at the template's "part", every copy would act on the same object.
  EXPECT_EQ(brain->target.get(), copy->findChild("part"));
  // "outside" is not part of the copied tree, so the reference stays as it was.
  EXPECT_EQ(copy->findChild("looker")->getComponent<Recorder>()->target.get(), w.find("outside"));

  GameObject* placed = w.instantiate(*tmpl, Vec3{-1, -1, 0});
  placed->setActive(true);
  // The template and the first copy are still inactive, so this find can only reach the placed
  // one.
  EXPECT_EQ(w.find("brain"), placed->findChild("brain"));

  // under a moved, scaled, turned parent the copy keeps the world placement asked for
  GameObject& holder = w.create("holder");
  holder.setLocalPosition({5, 0, 0});
  holder.setLocalScale({2, 2, 1});
  holder.setLocalRotation(90);
  // The world position has to be turned back into a local one: (1, 1) minus (5, 0) is (-4, 1),
  // turned by -90 degrees (1, 4), halved (0.5, 2). The local rotation becomes -90 and the local
  // scale 0.5.
  GameObject* held = w.instantiate(*tmpl, Vec3{1, 1, 0}, 0.0f, &holder);
  EXPECT_EQ(held->parent(), &holder);
  EXPECT_NEAR(held->position().x, 1, 1e-4);
  EXPECT_NEAR(held->position().y, 1, 1e-4);
  EXPECT_NEAR(held->rotation(), 0, 1e-4);
  EXPECT_NEAR(held->worldScale().x, 1, 1e-4);
}

// A class that refuses some of what it is given: its check sees the loaded fields and the
// object's name.
class Picky : public Behaviour {
 public:
  std::string label;
  static void describe(Describe<Picky>& d) {
    d.field("label", &Picky::label);
    // An empty string accepts the component; other text refuses it and is logged after its place.
    // The check reads the object's name, so it has to run once the component is attached and its
    // fields are loaded.
    d.check([](const Picky& p) -> std::string {
      if (p.label == "no") return "label 'no' on '" + p.gameObject().name() + "'";
      return "";
    });
  }
};

TEST_F(Scenes, AClassCheckRefusesTheSceneAtTheComponentsPlace) {
  w.registry().add<Picky>("Picky");
  scene("Good",
        R"({"objects": [{"name": "keep", "components": [{"type": "Picky", "label": "yes"}]}]})");
  ASSERT_TRUE(w.loadSceneNow("Good"));
  // The Recorder in front makes the refused component number 1, which shows that the place counts
  // all components and not only those with a check.
  scene("Bad", R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [
    {"type": "Recorder"}, {"type": "Picky", "label": "no"}]}]}]})");
  EXPECT_FALSE(w.loadSceneNow("Bad"));
  EXPECT_TRUE(
      w.device().logged("Bad.json: objects[0].children[0].components[1]: label 'no' on 'b'"));
  EXPECT_NE(w.find("keep"), nullptr);
  EXPECT_EQ(w.find("a"), nullptr);
  std::string err;
  // The same check applies when the component comes from a prefab, where the reason is returned in
  // err.
  file("picky.json",
       R"({"objects": [{"name": "P", "components": [{"type": "Picky", "label": "no"}]}]})");
  EXPECT_FALSE(w.assets().get<Prefab>(w, "picky.json", err));
  EXPECT_NE(err.find("label 'no' on 'P'"), std::string::npos) << err;
}

TEST_F(Scenes, PrefabFieldsLoadAndCopiesComeAlive) {
  file("spark.json",
       R"({"objects": [{"name": "Spark", "components": [{"type": "Recorder", "label": "s"}]}]})");
  file("broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  std::string err;
  auto prefab = w.assets().get<Prefab>(w, "spark.json", err);
  ASSERT_TRUE(prefab) << err;
  // The copy is active and can be found by name as soon as instantiate() returns.
  GameObject* s = w.instantiate(*prefab, Vec3{1, 2, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(w.find("Spark"), s);
  EXPECT_EQ(s->position(), (Vec3{1, 2, 0}));
  EXPECT_FALSE(w.assets().get<Prefab>(w, "broken.json", err));
  EXPECT_NE(err.find("unknown class 'Nope'"), std::string::npos) << err;
  // A path that climbs out of the asset root gives no prefab.
  EXPECT_FALSE(w.assets().get<Prefab>(w, "../etc/passwd", err));
}

TEST(Transform, WorldValuesFollowParentsAndSetPositionInvertsThem) {
  World w;
  prepare(w);
  GameObject& p = w.create("p");
  p.setLocalPosition({1, 1, 0});
  p.setLocalScale({2, 2, 1});
  p.setLocalRotation(90);
  GameObject& c = w.create("c", &p);
  c.setLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then the parent's position: (1, 0) becomes (2, 0), then (0,
  // 2), then (1, 3).
  const Vec3 wp = c.position();
  EXPECT_NEAR(wp.x, 1, 1e-5);
  EXPECT_NEAR(wp.y, 3, 1e-5);
  // Setting a world position runs those steps backwards: (5, 5) minus (1, 1) is (4, 4), turned
  // back (4, -4), halved to a local (2, -2).
  c.setPosition({5, 5, 0});
  EXPECT_NEAR(c.position().x, 5, 1e-5);
  EXPECT_NEAR(c.position().y, 5, 1e-5);
  c.setParent(nullptr);  // keeps the world placement
  EXPECT_NEAR(c.localPosition().x, 5, 1e-5);
  // The parent's scale of 2 moves into the child's own scale, since no parent is left to supply
  // it.
  EXPECT_NEAR(c.localScale().x, 2, 1e-5);
}

}  // namespace
}  // namespace ov::test
