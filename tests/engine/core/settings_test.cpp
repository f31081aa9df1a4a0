#include "engine/core/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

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

TEST_F(SettingsFile, TheTemporaryFileIsMadeNewAndNeverWrittenThroughALink) {
  fs::create_directories(dir);
  const fs::path victim = dir / "someone_elses_file";
  std::ofstream(victim) << "keep me";
  struct Case {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a link to another file", [&] { fs::create_symlink(victim, dir / "settings.json.tmp"); }},
      {"a link to nowhere",
       [&] { fs::create_symlink(dir / "nowhere", dir / "settings.json.tmp"); }},
      {"a file left by a crash",
       [&] { std::ofstream(dir / "settings.json.tmp") << "{\"Old\": 1"; }},
  };
  int value = 0;
  for (auto& c : cases) {
    c.plant();
    Settings s;
    s.open(file, logger());
    s.setInt("Scene", ++value);
    EXPECT_TRUE(s.flush()) << c.what;
    EXPECT_EQ(read(victim), "keep me") << c.what;
    EXPECT_FALSE(fs::exists(dir / "nowhere")) << c.what;
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "settings.json.tmp"))) << c.what;
    EXPECT_FALSE(fs::is_symlink(file)) << c.what;
    Settings again;
    again.open(file, logger());
    EXPECT_EQ(again.getInt("Scene"), value) << c.what;
  }
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SettingsFile, BytesAfterTheObjectMakeABadFileAndRepeatedKeysAreLogged) {
  const std::string bad[] = {
      "{\"IsSound\": 1} x",
      "{\"IsSound\": 1}{\"IsSound\": 0}",
      std::string("{\"IsSound\": 1}\0\0\0\0", 18),  // zero-filled blocks after a crash
      std::string("{\"IsSound\": 1\0}", 15),
  };
  for (const std::string& text : bad) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(file, std::ios::binary) << text;
    lines.clear();
    Settings s;
    s.open(file, logger());
    EXPECT_FALSE(s.has("IsSound")) << text;
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_NE(lines[0].find("starting from defaults"), std::string::npos) << lines[0];
    EXPECT_EQ(read(dir / "settings.json.bad"), text);  // the copy is kept byte for byte
  }
  // White space after the object is fine; a repeated key is used, last value, and logged.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(file) << "{\"IsSound\": 1, \"Scene\": 2, \"IsSound\": 0}\n\n  ";
  lines.clear();
  Settings s;
  s.open(file, logger());
  EXPECT_EQ(s.getInt("IsSound"), 0);
  EXPECT_EQ(s.getInt("Scene"), 2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "settings: " + file.string() +
                          " gives 'IsSound' more than once; the last value is used");
  EXPECT_FALSE(fs::exists(dir / "settings.json.bad"));
}

TEST_F(SettingsFile, ABurstOfChangesIsWrittenAtMostFourTimesASecond) {
  Settings s;
  s.open(file, logger());
  const double frame = 1.0 / 60;
  int n = 0;
  for (double now = 0; now < 2 - 1e-9; now += frame) {
    s.setInt("Drag", ++n);  // a change every frame
    s.flushDue(now);
  }
  EXPECT_GE(s.writesStarted(), 7);
  EXPECT_LE(s.writesStarted(), 9);  // 2 s at one a quarter second, the first at once
  EXPECT_TRUE(s.dirty());           // the last changes wait for the next write ...
  EXPECT_TRUE(s.flush());           // ... or for the quit
  Settings again;
  again.open(file, logger());
  EXPECT_EQ(again.getInt("Drag"), n);
}

// Holds the writer's thread until released, so a test can see what the frame does meanwhile.
struct WriteGate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::atomic<int> entered{0};
  void hold() {
    ++entered;
    std::unique_lock<std::mutex> lock(m);
    cv.wait_for(lock, std::chrono::seconds(5), [this] { return open; });
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(m);
      open = true;
    }
    cv.notify_all();
  }
};

TEST_F(SettingsFile, BackgroundWritesNeverHoldTheFrameAndLoseNothing) {
  auto gate = std::make_shared<WriteGate>();
  Settings s;
  s.open(file, logger());
  s.setBackgroundWrites(true);
  s.writer().setBeforeWrite([gate] { gate->hold(); });
  s.setInt("Scene", 1);
  const auto before = std::chrono::steady_clock::now();
  s.flushDue(0);  // hands the write over and returns while the disk "waits"
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_LT(took, 2.0);
  while (gate->entered == 0) std::this_thread::yield();
  EXPECT_TRUE(s.writer().busy());
  // Frames go on; changes made meanwhile wait, since one write runs at a time.
  for (double now = 0.02; now < 1; now += 0.02) {
    s.setInt("Scene", 2);
    s.setInt("Hair", 3);
    s.flushDue(now);
  }
  EXPECT_EQ(s.writesStarted(), 1);
  EXPECT_TRUE(s.dirty());
  gate->release();
  EXPECT_TRUE(s.flush());  // waits for the one under way, then writes the rest
  EXPECT_FALSE(s.dirty());
  Settings again;
  again.open(file, logger());
  EXPECT_EQ(again.getInt("Scene"), 2);
  EXPECT_EQ(again.getInt("Hair"), 3);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SettingsFile, AFailedBackgroundWriteKeepsTheValuesAndIsRetried) {
  fs::create_directories(dir / "settings.json.tmp");  // in the way
  Settings s;
  s.open(file, logger());
  s.setBackgroundWrites(true);
  s.setInt("Scene", 5);
  s.flushDue(0);
  s.writer().wait();
  s.flushDue(0.02);  // takes the outcome in
  EXPECT_EQ(s.failedWrites(), 1);
  EXPECT_TRUE(s.dirty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("keeping the values in memory"), std::string::npos) << lines[0];
  fs::remove(dir / "settings.json.tmp");
  s.flushDue(0.5);  // before its retry time: nothing
  EXPECT_EQ(s.writesStarted(), 1);
  s.flushDue(1.1);
  s.writer().wait();
  s.flushDue(1.2);
  EXPECT_FALSE(s.dirty());
  EXPECT_EQ(s.writesStarted(), 2);
  Settings again;
  again.open(file, logger());
  EXPECT_EQ(again.getInt("Scene"), 5);
}

}  // namespace
}  // namespace ov
