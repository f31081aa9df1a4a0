// Stored settings: text key -> 32-bit integer, kept between runs.
//
// Reading a key that was never written gives 0. The file is JSON ({"IsSound": 1, ...}) in the
// user's data folder, written atomically (settings_writer.h: a temporary file created new in
// the same folder, never through a link, fsync'ed and renamed over the file) and only when
// something changed. The World calls flushDue every frame and flush at quit.
//
// Writes are coalesced: flushDue writes at most once every kMinWriteInterval (a quarter of a
// second) of the time it is given, so a burst of changes costs one write; flush writes at
// once (quit). With setBackgroundWrites (the game) flushDue hands the values to the writer's
// thread and returns at once, so no frame waits for the disk; its outcome is read by a later
// flushDue or flush, and flush waits for a write in progress before it writes what is left.
// The values are never lost in between: until a write of them has succeeded they stay dirty.
//
// A write that fails (full disk, read-only folder, a folder in the way) keeps the values in
// memory and is retried after 1 s, then 2, 4, ... up to a minute between tries; the first
// failure is logged and so is the write that works again, nothing in between.
//
// A file that cannot be parsed, has anything but white space after its object (a NUL
// included), holds a value outside signed 32-bit integers, is larger than kMaxTextFileBytes
// or is not a regular file (a FIFO, a device, a folder: refused without reading or waiting)
// is not trusted: it is logged, renamed aside to "<file>.bad" (or ".bad2", ".bad3", ...
// counting on as far as needed, so no earlier copy is ever replaced) and the game starts from
// defaults. When the file cannot even be set aside, writing is switched off for the run so
// that the unread file is never overwritten. A key given twice is logged ("settings: <file>
// gives 'IsSound' more than once; the last value is used") and the file is used.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/settings_writer.h"

namespace ov {

class Settings {
 public:
  using Logger = std::function<void(const std::string&)>;
  static constexpr double kMinWriteInterval = 0.25;  // seconds between writes of flushDue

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

  // Changes not yet handed to a write that succeeded or is under way.
  bool dirty() const { return dirty_; }
  // Waits for a background write in progress, then writes the file now if something changed;
  // false when writing failed (logged when it is the first failure in a row). O(values), one
  // fsync.
  bool flush();
  // Starts a write if something changed, unless one is under way, the last write started
  // less than kMinWriteInterval ago or the last write failed and its retry time has not come;
  // `now` is real seconds since start. Also takes in the outcome of a finished background
  // write. False while changes are waiting.
  bool flushDue(double now);
  // Writes on a thread of their own (true) or in flushDue itself (false, the default).
  void setBackgroundWrites(bool on) { writer_.setBackground(on); }
  // Writes that failed and writes started since open (tests).
  int failedWrites() const { return failedWrites_; }
  int writesStarted() const { return writesStarted_; }
  // The writer (tests hold a background write with it).
  SettingsWriter& writer() { return writer_; }

  // Reads settings text: false with a reason when it is not an object of keys to signed
  // 32-bit integers with nothing but white space after it. Keys given more than once are
  // added to `repeated` when it is given (the last value is kept). O(size).
  static bool parse(const std::string& text, std::map<std::string, int32_t>& out, std::string& why,
                    std::vector<std::string>* repeated = nullptr);
  // The file's text for `values`, as flush writes it. O(values).
  static std::string format(const std::map<std::string, int32_t>& values);
  const std::filesystem::path& file() const { return file_; }
  const std::map<std::string, int32_t>& values() const { return values_; }

  // The default data folder: $XDG_DATA_HOME/ovelspire, else ~/.local/share/ovelspire.
  static std::filesystem::path defaultFolder();

 private:
  static constexpr double kMaxRetryDelay = 60;  // seconds between failing writes, at most
  void setAside(const std::string& why);
  // Starts a write of the values (in the background or not); the outcome is taken in by
  // takeOutcome.
  void startWrite();
  // Reads the outcome of the last write if it has ended: the retry schedule and its log
  // lines. False when it failed (or, with none to read, when the last one failed).
  bool takeOutcome();
  using Outcome = SettingsWriter::Outcome;
  bool record(const Outcome& outcome);
  std::filesystem::path file_;
  Logger log_;
  std::map<std::string, int32_t> values_;
  bool dirty_ = false;
  bool writable_ = true;
  bool failing_ = false;       // the last write failed
  double now_ = 0;             // the time flushDue was last given
  double nextTry_ = 0;         // when a failing write may be tried again
  double retryDelay_ = 1;      // the wait after the last failure, seconds
  double lastStart_ = -1e300;  // when flushDue last started a write
  int failedWrites_ = 0;       // see failedWrites()
  int writesStarted_ = 0;
  SettingsWriter writer_;  // last: a write in progress ends before the rest goes
};

}  // namespace ov
