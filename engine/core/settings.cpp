/*
 * Keeps text keys with 32-bit values in memory and mirrors them to a JSON file. open() fills the
 * map through parse(), or moves an unusable file away with setAside() and starts empty. setInt()
 * only changes the map and marks it dirty; flush() later turns the whole map into text with
 * format() and replaces the file through write(). A failed write leaves the map dirty, and
 * flushDue() holds back the next try until its time has come.
 */
#include "engine/core/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/json_file.h"

namespace ov {

namespace fs = std::filesystem;

fs::path Settings::defaultFolder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "ovelspire";
  if (const char* h = std::getenv("HOME"); h && *h)
    return fs::path(h) / ".local" / "share" / "ovelspire";
  // With both variables unset or empty, the folder is relative to the working directory.
  return fs::path(".ovelspire");
}

void Settings::open(fs::path file, Logger log) {
  file_ = std::move(file);
  log_ = std::move(log);
  values_.clear();
  dirty_ = false;
  writable_ = true;
  failing_ = false;
  failedWrites_ = 0;
  std::error_code ec;
  // A link whose target is gone still counts as present, so it goes on to the read below and is
  // set aside when that fails.
  if (!fs::exists(fs::symlink_status(file_, ec)) && !fs::exists(file_, ec)) return;
  std::string text, why;
  if (!readTextFile(file_.string(), kMaxTextFileBytes, text, why)) {
    setAside("cannot be read (" + why + ")");
    return;
  }
  // Parsed into a local map: parse() stores entry by entry, so a bad value halfway would otherwise
  // leave part of the file in values_.
  std::map<std::string, int32_t> values;
  if (!parse(text, values, why)) {
    setAside(why);
    return;
  }
  values_ = std::move(values);
}

std::string Settings::format(const std::map<std::string, int32_t>& values) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values) j[k] = v;
  return j.dump(1) + "\n";
}

bool Settings::parse(const std::string& text, std::map<std::string, int32_t>& out,
                     std::string& why) {
  // The false turns exceptions off; malformed text comes back as a discarded value instead.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    why = "is not a settings file";
    return false;
  }
  out.clear();
  for (auto& [key, v] : j.items()) {
    // Unsigned numbers are their own kind: 18446744073709551615 is not -1.
    const bool fits = v.is_number_unsigned()
                          ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                          : v.is_number_integer() &&
                                v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    // 2147483647 passes and 2147483648 does not; 1.0, true and "1" are refused too, as none of
    // them is stored as an integer.
    if (!fits) {
      why = "holds a value that is not a 32-bit integer at '" + key + "'";
      return false;
    }
    out[key] = static_cast<int32_t>(v.get<int64_t>());
  }
  return true;
}

void Settings::setAside(const std::string& why) {
  // The first free name of .bad, .bad2, .bad3, ...: counting goes on for as long as it takes,
  // so no earlier copy is ever replaced.
  std::error_code ec;
  fs::path bad;
  for (unsigned long n = 1;; ++n) {
    bad = file_;
    bad += n == 1 ? ".bad" : ".bad" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(bad, ec))) break;
  }
  fs::rename(file_, bad, ec);
  if (ec) {
    // From here on flush() returns false without touching the disk, and changes stay dirty in
    // memory.
    writable_ = false;
    if (log_)
      log_("settings: " + file_.string() + " " + why + " and cannot be set aside (" + ec.message() +
           "); starting from defaults and not writing it this run");
    return;
  }
  if (log_)
    log_("settings: " + file_.string() + " " + why + "; kept as " + bad.string() +
         ", starting from defaults");
}

int32_t Settings::getInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void Settings::setInt(const std::string& key, int32_t value) {
  auto it = values_.find(key);
  // Storing an equal value again causes no disk write. An absent key set to 0 is still stored, so
  // has() becomes true for it.
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  dirty_ = true;
}

bool Settings::flushDue(double now) {
  // Kept even when nothing is written: flush() takes no time and counts its retry wait from this
  // value.
  now_ = now;
  if (!dirty_) return true;
  if (failing_ && now < nextTry_) return false;
  return flush();
}

bool Settings::flush() {
  if (!dirty_) return true;
  // Without a file there is nothing to write, so the change counts as saved.
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  if (!writable_) return false;
  std::string why;
  if (!write(why)) {
    ++failedWrites_;
    // Once a second at first, doubling to once a minute; only the first failure is logged.
    retryDelay_ = failing_ ? std::min(retryDelay_ * 2, kMaxRetryDelay) : 1.0;
    // Tries that fail at 10 s, 11 s and 13 s set waits of 1, 2 and 4 s, so the next one comes at
    // 17 s.
    nextTry_ = now_ + retryDelay_;
    if (!failing_ && log_)
      log_("settings: cannot write " + file_.string() + ": " + why +
           "; keeping the values in memory and trying again later");
    failing_ = true;
    return false;
  }
  if (failing_ && log_)
    log_("settings: " + file_.string() + " written again after " + std::to_string(failedWrites_) +
         " failed attempts");
  failing_ = false;
  dirty_ = false;
  return true;
}

bool Settings::write(std::string& why) {
  const std::string text = format(values_);
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  // The temporary file lies beside the real one because rename replaces a file atomically only
  // within one filesystem.
  fs::path tmp = file_;
  tmp += ".tmp";
  auto fail = [&](const std::string& what) {
    why = what;
    ::unlink(tmp.c_str());
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create the temporary file");
  size_t done = 0;
  while (done < text.size()) {
    // One call may take only part of the text, so the loop goes on from `done`.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      return fail("write failed");
    }
    done += static_cast<size_t>(n);
  }
  // Must come before the rename: otherwise a power cut could leave the final name on contents that
  // never reached the disk.
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("fsync failed");
  }
  ::close(fd);
  if (std::rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename failed");
  return true;
}

}  // namespace ov
