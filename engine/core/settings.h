// Stored settings: text key -> 32-bit integer, kept between runs.
//
// Reading a key that was never written gives 0. The file is JSON ({"IsSound": 1, ...}) in the
// user's data folder; flush() writes it atomically (temporary file, flush, fsync, rename) and
// only when something changed. The World flushes at most once a frame and at quit.
//
// A file that cannot be parsed or holds a value that is not a 32-bit integer is not trusted:
// it is logged, renamed aside to "<file>.bad" (or ".bad2", ".bad3", ... so no earlier copy is
// lost) and the game starts from defaults. When the file cannot even be set aside, writing is
// switched off for the run so that the unread file is never overwritten.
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
  // Writes the file if something changed; false (with a log line) when writing failed.
  bool flush();
  const std::filesystem::path& file() const { return file_; }
  const std::map<std::string, int32_t>& values() const { return values_; }

  // The default data folder: $XDG_DATA_HOME/ovelspire, else ~/.local/share/ovelspire.
  static std::filesystem::path defaultFolder();

 private:
  void setAside(const std::string& why);
  std::filesystem::path file_;
  Logger log_;
  std::map<std::string, int32_t> values_;
  bool dirty_ = false;
  bool writable_ = true;
};

}  // namespace ov
