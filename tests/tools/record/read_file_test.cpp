// The checker reads a local file with the bounds the game puts on a text it fetches.
#include "tools/record/read_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace ov::test {
namespace {

namespace fs = std::filesystem;

// Gives a test a fresh folder under the temporary path, named by process id so that test programs
// running at once do not share one. TearDown clears whatever files and FIFOs a failed test left in
// it.
class ReadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ov_read_file_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, destroyed at the end of its statement, so the bytes are flushed and
  // the file closed before the path is returned.
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  std::string fifo() {
    const std::string p = (dir / "fifo").string();
    EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
    return p;
  }
  fs::path dir;
};

TEST_F(ReadFile, FilesUpToTheCapAreReadWholeAndLongerOnesOrFoldersAreRefused) {
  struct Case {
    const char* what;
    std::string path;
    bool ok;
    std::string textOrReason;
  } cases[] = {
      {"a record", write("main.txt", "a=on|b=on|c=2|d=5|e=2"), true, "a=on|b=on|c=2|d=5|e=2"},
      {"empty", write("empty.txt", ""), true, ""},
      {"exactly the cap", write("cap.txt", std::string(100, 'x')), true, std::string(100, 'x')},
      {"one byte over the cap", write("over.txt", std::string(101, 'x')), false,
       "larger than 100 bytes"},
      {"a folder", dir.string(), false, "is a folder"},
      {"missing", (dir / "nothing.txt").string(), false, "No such file"},
      {"/dev/zero, endless", "/dev/zero", false, "larger than 100 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old content shows that a successful read replaces the text: the empty file must yield an
    // empty string, which an untouched one would not be.
    std::string text = "left over", err;
    const bool ok = record::readFileText(c.path, text, err, 100, 5);
    EXPECT_EQ(ok, c.ok) << err;
    if (c.ok)
      EXPECT_EQ(text, c.textOrReason);
    else
      EXPECT_NE(err.find(c.textOrReason), std::string::npos) << err;
  }
}

TEST_F(ReadFile, AFifoIsReadAsItsWriterWritesItWithinTheLimits) {
  const std::string p = fifo();
  // Opening a FIFO to write waits for a reader, and the pause between the two parts leaves it
  // empty but still open. The reader must wait through that gap and take only the writer's close
  // as the end.
  std::thread writer([p] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // opened after the reader
    std::ofstream out(p, std::ios::binary);
    out << "a=on|b=on";
    out.flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    out << "|c=2|d=5|e=2";
  });
  std::string text, err;
  EXPECT_TRUE(record::readFileText(p, text, err, 100, 5)) << err;
  writer.join();
  EXPECT_EQ(text, "a=on|b=on|c=2|d=5|e=2");
}

TEST_F(ReadFile, AFifoThatStaysSilentOrNeverEndsStopsAtTheLimits) {
  {
    SCOPED_TRACE("no writer");
    const std::string p = fifo();
    std::string text, err;
    const auto start = std::chrono::steady_clock::now();
    // With no writer, a plain blocking open would not return, so the limit has to cover the
    // opening as well as the reading.
    EXPECT_FALSE(record::readFileText(p, text, err, 100, 0.2f));
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(err.find("no end within 0.2 s"), std::string::npos) << err;
    EXPECT_GE(took, 0.19);
    EXPECT_LT(took, 3);
    // fifo() uses one fixed name, so the next block could not make its own while this one exists.
    fs::remove(p);
  }
  {
    SCOPED_TRACE("a writer that never stops");
    // When the reader gives up, the writer's next write fails instead of ending the process.
    auto* before = std::signal(SIGPIPE, SIG_IGN);
    const std::string p = fifo();
    std::thread writer([p] {
      const int fd = ::open(p.c_str(), O_WRONLY);
      const std::string chunk(64, 'y');
      while (::write(fd, chunk.data(), chunk.size()) > 0) {
      }
      ::close(fd);  // the reader went away: the write failed
    });
    std::string text, err;
    // 15 chunks of 64 bytes make 960 and the 16th makes 1024, past the cap of 1000, so the size
    // should stop this read well before the 5 s are up.
    EXPECT_FALSE(record::readFileText(p, text, err, 1000, 5));
    EXPECT_NE(err.find("larger than 1000 bytes"), std::string::npos) << err;
    // Joined before the old SIGPIPE handling returns, since a late write to the closed FIFO could
    // otherwise end the process.
    writer.join();
    std::signal(SIGPIPE, before);
  }
}

}  // namespace
}  // namespace ov::test
