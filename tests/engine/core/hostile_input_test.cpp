// Scene, prefab and config files written to break the loader: numbers past a double, nesting
// far beyond any real file, prefabs that contain themselves. Each is refused with a reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/config.h"
#include "recorder.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

// A behaviour with a prefab field, as effect spawners have.
class Spawner : public Behaviour {
 public:
  std::shared_ptr<Prefab> copy;
  float speed = 0;
  // The loader matches JSON keys to members through these calls. The value of "copy" is a prefab
  // file name, so loading one Spawner pulls in another prefab; that is how the files below can
  // form a cycle.
  static void describe(Describe<Spawner>& d) {
    d.field("copy", &Spawner::copy);
    d.field("speed", &Spawner::speed);
  }
};

// Each test gets its own World and its own folder, which is both the only asset root and the place
// where scene files are written.
class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare(w);
    // Must come before any scene or prefab naming "Spawner" is loaded, because the loader refuses
    // classes it does not know.
    w.registry().add<Spawner>("Spawner");
    // Process id plus test name keeps tests that run at the same time out of each other's files.
    dir = fs::temp_directory_path() /
          ("ov_hostile_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An ofstream does not create folders, so "scenes" has to exist before scene() writes into it.
    fs::create_directories(dir / "scenes");
    w.assets().setRoots({dir});
  }
  void TearDown() override { fs::remove_all(dir); }
  void file(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  // Calling this again with the same name overwrites the file, which lets the case loops reuse one
  // scene name.
  void scene(const std::string& name, const std::string& text) {
    file("scenes/" + name + ".json", text);
    w.setSceneFile(name, "scenes/" + name + ".json");
  }
  // The empty string for an empty log makes a failed expectation print nothing instead of indexing
  // past the end.
  std::string firstLog() { return w.device().logLines().empty() ? "" : w.device().logLines()[0]; }
  World w;
  fs::path dir;
};

// Nests `depth` objects through "children".
std::string nested(int depth) {
  // Built with loops so that the test itself does not recurse. Depth 2 gives {"objects": [{"name":
  // "n", "children": [{"name": "n", "children": []}]}]}.
  std::string s = "{\"objects\": [";
  for (int i = 0; i < depth; ++i) s += "{\"name\": \"n\", \"children\": [";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

TEST_F(HostileFiles, NumbersTooLargeAreBadValuesNotACrash) {
  // Past a double: the JSON reader itself refuses them; the message gives line and column.
  std::string err;
  Json j;
  EXPECT_FALSE(parseJsonText("{\"a\":\n [1, 1e400]}", j, err));
  EXPECT_NE(err.find("number"), std::string::npos) << err;
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  EXPECT_FALSE(parseJsonText("-1e99999", j, err));

  // This fails while the text is parsed, before there are any fields, so only the file name is
  // expected in the message.
  scene("Huge", R"({"objects": [{"name": "a", "position": [1e400, 0]}]})");
  EXPECT_FALSE(w.loadSceneNow("Huge"));
  EXPECT_NE(firstLog().find("Huge.json"), std::string::npos) << firstLog();

  // Past a float but inside a double: reported at the field's place.
  struct Case {
    // These numbers fit a double, whose largest value is about 1.8e308, but not a float, which
    // ends near 3.4e38. Parsing therefore succeeds and the field reader has to refuse them, which
    // is why a full place is expected.
    const char* json;
    const char* line;
  } cases[] = {
      {R"({"objects": [{"name": "a", "position": [1e300, 0]}]})",
       "F.json: objects[0].position: expected [x, y] or [x, y, z]"},
      {R"({"objects": [{"name": "a", "rotation": -1e39}]})",
       "F.json: objects[0].rotation: expected a number of degrees"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Spawner", "speed": 1e300}]}]})",
       "F.json: objects[0].components[0].speed: expected a finite number"},
  };
  for (auto& c : cases) {
    // Without this, firstLog() would go on showing the message of the first case.
    w.device().clearLog();
    scene("F", c.json);
    EXPECT_FALSE(w.loadSceneNow("F")) << c.json;
    EXPECT_TRUE(w.device().logged(c.line)) << "wanted: " << c.line << "\nfirst: " << firstLog();
  }

  file("big.json", "{\"engine\": {\"fixedStep\": 1e400}}");
  Config config;
  EXPECT_FALSE(config.load(dir / "big.json", err));
  EXPECT_NE(err.find("big.json"), std::string::npos) << err;
}

TEST_F(HostileFiles, NestingDeeperThanAnyRealSceneIsRefusedWithoutRecursingOnIt) {
  // 64 is the deepest scene accepted and 65 the first refused. Each level opens an object and an
  // array, so nested(64) already has 130 open brackets: the limit counts objects, not brackets.
  scene("Deep64", nested(64));
  EXPECT_TRUE(w.loadSceneNow("Deep64")) << firstLog();
  w.device().clearLog();
  scene("Deep65", nested(65));
  EXPECT_FALSE(w.loadSceneNow("Deep65"));
  EXPECT_NE(firstLog().find("deeper than 64 levels"), std::string::npos) << firstLog();
  // Far deeper than the stack would take when recursing per level.
  w.device().clearLog();
  // This opens 100,002 brackets. Only "deeper than" is checked, so the limit named in this message
  // need not be 64.
  scene("Abyss", nested(50000));
  EXPECT_FALSE(w.loadSceneNow("Abyss"));
  EXPECT_NE(firstLog().find("deeper than"), std::string::npos) << firstLog();
}

TEST_F(HostileFiles, PrefabsThatContainThemselvesAreRefused) {
  file("self.json",
       R"({"objects": [{"name": "S", "components": [{"type": "Spawner", "copy": "self.json"}]}]})");
  file("a.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Spawner", "copy": "b.json"}]}]})");
  file("b.json",
       R"({"objects": [{"name": "B", "components": [{"type": "Spawner", "copy": "a.json"}]}]})");
  // leaf.json is asked for twice by components side by side, not from within itself. Cycle
  // detection has to follow the chain of prefabs being loaded; refusing every name seen before
  // would refuse twice.json too.
  file("leaf.json", R"({"objects": [{"name": "L"}]})");
  file("twice.json", R"({"objects": [{"name": "T", "components": [
       {"type": "Spawner", "copy": "leaf.json"}, {"type": "Spawner", "copy": "leaf.json"}]}]})");
  std::string err;
  EXPECT_FALSE(w.assets().get<Prefab>(w, "self.json", err));
  EXPECT_NE(err.find("self.json -> self.json"), std::string::npos) << err;
  EXPECT_FALSE(w.assets().get<Prefab>(w, "a.json", err));
  // The chain starts at the file asked for and ends at the first name that repeats.
  EXPECT_NE(err.find("a.json -> b.json -> a.json"), std::string::npos) << err;
  // Neither half of the cycle was kept half-checked.
  EXPECT_FALSE(w.assets().get<Prefab>(w, "b.json", err));
  // The same prefab used twice is no cycle.
  EXPECT_TRUE(w.assets().get<Prefab>(w, "twice.json", err)) << err;

  // The cycle is reached through a component field here, and the scene that holds the field is
  // refused with it.
  scene("Uses",
        R"({"objects": [{"name": "u", "components": [{"type": "Spawner", "copy": "a.json"}]}]})");
  EXPECT_FALSE(w.loadSceneNow("Uses"));
}

TEST_F(HostileFiles, ConfigAndSceneFilesThatAreNotRegularOrTooLargeAreRefusedAtOnce) {
  // A plain open for reading waits until a FIFO has a writer, and there is none, so the loader has
  // to find out the file's kind without blocking.
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  // Reading this to its end would not finish, since /dev/zero has no end.
  fs::create_symlink("/dev/zero", dir / "zero.json");
  // 5 << 20 is 5,242,880 characters inside well-formed JSON, so size is the only ground for
  // refusal.
  std::ofstream(dir / "big.json") << "{\"a\": \"" << std::string(5 << 20, 'x') << "\"}";
  for (const char* name : {"fifo.json", "zero.json", "big.json", "scenes"}) {
    Config config;
    std::string err;
    EXPECT_FALSE(config.load(dir / name, err)) << name;
    EXPECT_NE(err.find(name), std::string::npos) << err;
    EXPECT_TRUE(err.find("not a regular file") != std::string::npos ||
                err.find("larger than") != std::string::npos)
        << err;
  }
  w.setSceneFile("Fifo", "fifo.json");
  EXPECT_FALSE(w.loadSceneNow("Fifo"));
}

TEST_F(HostileFiles, TheFrameLoopRetriesAFailingSettingsWriteWithBackOff) {
  fs::create_directories(dir / "data" / "settings.json.tmp");  // in the way of every write
  // Replaces the in-memory settings from prepare(). The logger sends its lines to the World's log,
  // where they are counted below.
  w.settings().open(dir / "data" / "settings.json", [this](const std::string& l) { w.log(l); });
  w.settings().setInt("Scene", 5);
  for (int i = 0; i < 60 * 20; ++i) w.frame(1 / 60.f);  // 20 s
  int lines = 0;
  // rfind with position 0 matches only at the start of the line, and the comparison adds 0 or 1.
  for (auto& l : w.device().logLines()) lines += l.rfind("settings:", 0) == 0;
  EXPECT_EQ(lines, 1);
  // Five tries fall within 20 s and the next would come at 31 s; the bound leaves room for one
  // more.
  EXPECT_LE(w.settings().failedWrites(), 6);  // 0, 1, 3, 7, 15 s
  EXPECT_EQ(w.settings().getInt("Scene"), 5);
}

TEST(ConfigValues, NumbersThatDoNotFitTheTypeAskedForGiveTheFallback) {
  Config c;
  std::string err;
  Json j;
  // Each value is legal JSON, so parsing succeeds and the range check is left to get(), which
  // knows the type asked for.
  ASSERT_TRUE(
      parseJsonText(R"({"big": 5.4e125, "huge": 1e300, "neg": -3e9, "u": 18446744073709551615,
                                 "i": 3000000000, "ok": 7, "half": 2.5, "f": 0.25})",
                    j, err))
      << err;
  c.setJson(j);
  EXPECT_EQ(c.get<int>("big", 540), 540);
  EXPECT_EQ(c.get<int>("neg", 540), 540);
  EXPECT_EQ(c.get<int>("u", 540), 540);
  // 3000000000 is above the int limit of 2147483647 but below the uint32_t limit of 4294967295, so
  // the same key gives the fallback here and its value in the last check.
  EXPECT_EQ(c.get<int>("i", 540), 540);
  EXPECT_EQ(c.get<uint32_t>("neg", 9u), 9u);
  EXPECT_EQ(c.get<int64_t>("big", -1), -1);
  EXPECT_EQ(c.get<float>("huge", 0.02f), 0.02f);
  // The key that gave the fallback as a float still reads in full as a double: nothing is cut when
  // the JSON is stored.
  EXPECT_EQ(c.get<double>("huge", 1.0), 1e300);
  EXPECT_EQ(c.get<int>("ok", 0), 7);
  EXPECT_EQ(c.get<int>("half", 0), 2);  // as before: a fraction is cut to the integer
  EXPECT_EQ(c.get<float>("f", 0), 0.25f);
  EXPECT_EQ(c.get<uint32_t>("i", 0), 3000000000u);
}

}  // namespace
}  // namespace ov::test
