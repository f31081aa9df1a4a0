// Writes the stored settings file: atomically, never through a link, and on a thread of its
// own when asked, so that a frame never waits for a disk.
//
// writeFile is the write itself: the text goes to "<file>.tmp" in the same folder, created new
// (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600: a file, a link or anything else already there by
// that name is removed first and, if it cannot be, the write fails; a link planted there is
// never followed), then written, fsync'ed and renamed over the file. On failure the temporary
// file is removed and the file is as it was.
//
// SettingsWriter runs writeFile for Settings (settings.h). In background mode the first write
// starts one thread that lives as long as the writer and takes one write at a time; start()
// hands it a copy of the values (formatting them is the thread's work too) and returns at
// once. Builds without threads write inside start(). finished() reports the outcome of a write
// once; wait() blocks until no write runs (quit, tests). The destructor waits for the write in
// progress.
//
// Costs: start is a copy of the values (O(n)) and a wake-up; the write is O(n) and one fsync.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ov {

class SettingsWriter {
 public:
  struct Outcome {
    bool ok = false;
    std::string why;  // why it failed
  };
  using Values = std::map<std::string, int32_t>;

  SettingsWriter() = default;
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  // Background writes (true) or writes inside start() (false, the default).
  void setBackground(bool on) { background_ = on; }
  bool background() const { return background_; }

  // Writes `values` to `file`; the caller has checked that no write is running (busy()).
  void start(std::filesystem::path file, Values values);
  bool busy() const;
  // The outcome of the last write, once, when it has ended since the last call.
  std::optional<Outcome> finished();
  // Blocks until no write runs.
  void wait();
  // Runs on the writing thread before each write (tests hold a write with it).
  void setBeforeWrite(std::function<void()> hook);

  // The atomic write described above; false with a reason in `why`.
  static bool writeFile(const std::filesystem::path& file, const std::string& text,
                        std::string& why);

 private:
  void work();

  bool background_ = false;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<std::pair<std::filesystem::path, Values>> job_;  // waiting for the thread
  bool running_ = false;
  std::optional<Outcome> outcome_;
  std::function<void()> beforeWrite_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ov
