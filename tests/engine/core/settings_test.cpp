#include "engine/core/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace ov {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("ov_settings_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    file = dir / "settings.json";
  }
  void TearDown() override { fs::remove_all(dir); }
  Settings::Logger logger() {
    return [this](const std::string& l) { lines.push_back(l); };
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir, file;
  std::vector<std::string> lines;
};

TEST_F(SettingsFile, ValuesSurviveARestartAndAbsentKeysReadZero) {
  {
    Settings s;
    s.open(file, logger());
    EXPECT_EQ(s.getInt("IsSound"), 0);
    s.setInt("IsSound", 1);
    s.setInt("Shirt \"red\"\n/ x", -7);  // keys are any text
    s.setInt("Big", 2147483647);
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
  }
  Settings again;
  again.open(file, logger());
  EXPECT_EQ(again.getInt("IsSound"), 1);
  EXPECT_EQ(again.getInt("Shirt \"red\"\n/ x"), -7);
  EXPECT_EQ(again.getInt("Big"), 2147483647);
  EXPECT_EQ(again.getInt("Never"), 0);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SettingsFile, CorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
  const char* bad[] = {"{\"IsSound\": 1,", "[1, 2]", "{\"IsSound\": \"on\"}",
                       "{\"Scene\": 99999999999}", "\x01\x02garbage"};
  int n = 0;
  for (const char* text : bad) {
    fs::create_directories(dir);
    std::ofstream(file) << text;
    lines.clear();
    Settings s;
    s.open(file, logger());
    EXPECT_EQ(s.getInt("IsSound"), 0) << text;
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_NE(lines[0].find("starting from defaults"), std::string::npos) << lines[0];
    // every corrupt copy is kept: .bad, .bad2, ...
    ++n;
    fs::path kept = file;
    kept += n == 1 ? ".bad" : ".bad" + std::to_string(n);
    EXPECT_EQ(read(kept), text);
    s.setInt("IsSound", 1);
    EXPECT_TRUE(s.flush());
    fs::remove(file);
  }
}

TEST_F(SettingsFile, UnwritableFolderReportsFailureAndKeepsValuesInMemory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  Settings s;
  s.open(file, logger());
  s.setInt("Scene", 3);
  EXPECT_FALSE(s.flush());
  EXPECT_TRUE(s.dirty());
  EXPECT_EQ(s.getInt("Scene"), 3);
  EXPECT_FALSE(lines.empty());
  fs::permissions(dir, fs::perms::owner_all);
}

}  // namespace
}  // namespace ov
