// Stored settings: text key -> 32-bit integer, kept between runs.
//
// Reading a key that was never written gives 0. The file is JSON ({"IsSound": 1, ...}) in the
// user's data folder; flush() writes it atomically (temporary file, flush, fsync, rename) and
// only when something changed. The World calls flushDue every frame and flush at quit.
//
// A write that fails (full disk, read-only folder, a folder in the way) keeps the values in
// memory and is retried after 1 s, then 2, 4, ... up to a minute between tries; the first
// failure is logged and so is the write that works again, nothing in between.
//
// A file that cannot be parsed, holds a value outside signed 32-bit integers, is larger than
// kMaxTextFileBytes or is not a regular file (a FIFO, a device, a folder: refused without
// reading or waiting) is not trusted: it is logged, renamed aside to "<file>.bad" (or ".bad2",
// ".bad3", ... counting on as far as needed, so no earlier copy is ever replaced) and the game
// starts from defaults. When the file cannot even be set aside, writing is switched off for
// the run so that the unread file is never overwritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace ov {

class Settings {
 public:
  using Logger = std::function<void(const std::string&)>;

  // Loads `file` (absent is fine: all defaults). Lines go to `log`.
  void open(std::filesystem::path file, Logger log);
  // Keeps everything in memory only (tests, tools).
  void openInMemory() {
    file_.clear();
    values_.clear();
    dirty_ = false;
  }

  int32_t getInt(const std::string& key) const;
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  void setInt(const std::string& key, int32_t value);

  bool dirty() const { return dirty_; }
  // Writes the file now if something changed; false when writing failed (logged when it is
  // the first failure in a row). O(values), one fsync.
  bool flush();
  // flush(), unless the last write failed and its retry time has not come; `now` is real
  // seconds since start. False while changes are waiting.
  bool flushDue(double now);
  // Writes that failed since open (tests).
  int failedWrites() const { return failedWrites_; }

  // Reads settings text: false with a reason when it is not an object of keys to signed
  // 32-bit integers. O(size).
  static bool parse(const std::string& text, std::map<std::string, int32_t>& out, std::string& why);
  // The file's text for `values`, as flush writes it. O(values).
  static std::string format(const std::map<std::string, int32_t>& values);
  const std::filesystem::path& file() const { return file_; }
  const std::map<std::string, int32_t>& values() const { return values_; }

  // The default data folder: $XDG_DATA_HOME/ovelspire, else ~/.local/share/ovelspire.
  static std::filesystem::path defaultFolder();

 private:
  static constexpr double kMaxRetryDelay = 60;  // seconds between failing writes, at most
  void setAside(const std::string& why);
  bool write(std::string& why);
  std::filesystem::path file_;
  Logger log_;
  std::map<std::string, int32_t> values_;
  bool dirty_ = false;
  bool writable_ = true;
  bool failing_ = false;   // the last write failed
  double now_ = 0;         // the time flushDue was last given
  double nextTry_ = 0;     // when a failing write may be tried again
  double retryDelay_ = 1;  // the wait after the last failure, seconds
  int failedWrites_ = 0;   // see failedWrites()
};

}  // namespace ov
