/*
 * Checks that integer settings survive a restart, and that neither a damaged file nor a failing
 * disk stops the program or loses data. Each test opens a Settings on a file in its own temporary
 * folder and collects the log lines. A file that cannot be used is renamed aside with one log
 * line, and the values start from defaults. Changes stay in memory and mark the settings dirty
 * until flush() or flushDue() has written them through a temporary file.
 */
#include "engine/core/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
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
    // Clears what an earlier run may have left. The folder is not created here, so tests that need
    // it beforehand make it themselves, and a first flush has to create it.
    fs::remove_all(dir);
    file = dir / "settings.json";
  }
  void TearDown() override { fs::remove_all(dir); }
  // The returned function keeps a pointer to the fixture and fills the lines the tests count.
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
    // The inner scope ends this object before the second one opens the file, as a restart would.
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
  // The first open found no file at all, and that is not worth a log line.
  EXPECT_TRUE(lines.empty());
}

TEST_F(SettingsFile, CorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
  // In turn: cut off, not an object, a value that is not a number, a number past 32 bits, and no
  // JSON at all.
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
    // Removes the good file just written so the next round starts with a corrupt one; the copies
    // kept aside stay and push the numbering on.
    fs::remove(file);
  }
}

TEST_F(SettingsFile, UnwritableFolderReportsFailureAndKeepsValuesInMemory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
  fs::create_directories(dir);
  // Without write permission on the folder, no file can be created in it.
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

TEST_F(SettingsFile, ValuesOutsideSigned32BitsAreABadFile) {
  // The first two would turn into -1 if merely cut to 32 bits. The next two are one past the
  // largest int, 2147483647, and one below the smallest, -2147483648.
  const char* bad[] = {"{\"A\": 18446744073709551615}", "{\"A\": 4294967295}",
                       "{\"A\": 2147483648}", "{\"A\": -2147483649}", "{\"A\": 1e400}"};
  for (const char* text : bad) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(file) << text;
    lines.clear();
    Settings s;
    s.open(file, logger());
    // has() is asked because getInt() gives 0 for an absent key and could not tell that from a
    // stored 0.
    EXPECT_FALSE(s.has("A")) << text << " read as " << s.getInt("A");
    EXPECT_EQ(lines.size(), 1u) << text;
    EXPECT_TRUE(fs::exists(dir / "settings.json.bad")) << text;
  }
}

TEST_F(SettingsFile, NoEarlierBadCopyIsEverOverwritten) {
  fs::create_directories(dir);
  std::ofstream(dir / "settings.json.bad") << "first";
  // Together with ".bad" this takes every name up to ".bad999", so the search for a free name has
  // to go on to 1000 and then 1001.
  for (int n = 2; n <= 999; ++n)
    std::ofstream(dir / ("settings.json.bad" + std::to_string(n))) << n;
  for (const char* text : {"broken one", "broken two"}) {
    std::ofstream(file) << text;
    lines.clear();
    Settings s;
    s.open(file, logger());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("starting from defaults"), std::string::npos) << lines[0];
  }
  EXPECT_EQ(read(dir / "settings.json.bad999"), "999");
  EXPECT_EQ(read(dir / "settings.json.bad1000"), "broken one");
  EXPECT_EQ(read(dir / "settings.json.bad1001"), "broken two");
}

TEST_F(SettingsFile, AFailingWriteIsRetriedWithBackOffAndLoggedOnceThenOnRecovery) {
  fs::create_directories(dir / "settings.json.tmp");  // a directory in the way: even root fails
  Settings s;
  s.open(file, logger());
  s.setInt("Scene", 3);
  const double frame = 1.0 / 60;
  int frames = 0;
  // Time is passed in as seconds, so ten minutes of frames run without waiting.
  for (double now = 0; now < 600; now += frame, ++frames) s.flushDue(now);
  EXPECT_EQ(lines.size(), 1u) << "first: " << (lines.empty() ? "" : lines[0]);
  // 1 s, doubling to a minute: 0, 1, 3, 7, 15, 31, 63, 123, 183, ... 543.
  EXPECT_GE(s.failedWrites(), 10);
  // The schedule above has 15 tries before 600 s; the bounds allow for tries that slip to a later
  // frame.
  EXPECT_LE(s.failedWrites(), 16);
  EXPECT_TRUE(s.dirty());
  EXPECT_EQ(s.getInt("Scene"), 3);

  fs::remove(dir / "settings.json.tmp");
  // The last failed try was near 543 s, so the next is due near 603 s, inside this window.
  for (double now = 600; now < 700; now += frame) s.flushDue(now);
  EXPECT_FALSE(s.dirty());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("written again"), std::string::npos) << lines[1];
  Settings again;
  again.open(file, logger());
  EXPECT_EQ(again.getInt("Scene"), 3);

  // A later failure starts the back-off from one second again, and is logged again.
  fs::create_directories(dir / "settings.json.tmp");
  s.setInt("Scene", 4);
  const int before = s.failedWrites();
  // Tries come at 700 and 701, and the third would be due at 703, after the loop ends. Had the old
  // one-minute delay been kept, there would be only one.
  for (double now = 700; now < 702.5; now += frame) s.flushDue(now);
  EXPECT_EQ(s.failedWrites() - before, 2);  // at 700 and 701
  EXPECT_EQ(lines.size(), 3u);
  fs::remove(dir / "settings.json.tmp");
}

TEST_F(SettingsFile, FilesThatAreNotRegularOrTooLargeAreSetAsideAtOnce) {
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a directory", [&] { fs::create_directories(file); }},
      {"5 MiB of spaces", [&] { std::ofstream(file) << "{" << std::string(5 << 20, ' ') << "}"; }},
  };
  for (auto& c : cases) {
    // Each case needs the settings path free, because mkfifo and create_symlink fail on an
    // existing name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make();
    lines.clear();
    Settings s;
    s.open(file, logger());
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find("starting from defaults"), std::string::npos) << lines[0];
    s.setInt("Scene", 2);
    // Saving works only if the odd entry was moved out of the way, and the reopened value shows
    // that an ordinary file took its place.
    EXPECT_TRUE(s.flush()) << c.what;
    Settings again;
    again.open(file, logger());
    EXPECT_EQ(again.getInt("Scene"), 2) << c.what;
  }
}

}  // namespace
}  // namespace ov
