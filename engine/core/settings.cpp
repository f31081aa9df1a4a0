/*
 * Keeps integer settings in a map and mirrors them to one JSON file. Opening parses the file into
 * a scratch map, then either adopts it whole or renames the file aside. Setting a value only marks
 * the map dirty; flushDue and flush write it out later. Both pass the outcome through record,
 * which marks the map dirty again after a failure and sets the time of the next try.
 */
#include "engine/core/settings.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/core/json_file.h"
#include "engine/core/log_text.h"

namespace ov {

namespace fs = std::filesystem;

fs::path Settings::defaultFolder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "ovelspire";
  if (const char* h = std::getenv("HOME"); h && *h)
    return fs::path(h) / ".local" / "share" / "ovelspire";
  return fs::path(".ovelspire");
}

void Settings::open(fs::path file, Logger log) {
  // A write for the previous file must end first, and its outcome is dropped so that it is not
  // counted against the new file.
  writer_.wait();
  writer_.finished();
  file_ = std::move(file);
  log_ = std::move(log);
  values_.clear();
  dirty_ = false;
  writable_ = true;
  failing_ = false;
  failedWrites_ = 0;
  std::error_code ec;
  // symlink_status sees a dangling link as present, so such a link goes on to the read instead of
  // passing for an absent file.
  if (!fs::exists(fs::symlink_status(file_, ec)) && !fs::exists(file_, ec)) return;
  std::string text, why;
  if (!readTextFile(file_.string(), kMaxTextFileBytes, text, why)) {
    setAside("cannot be read (" + why + ")");
    return;
  }
  // A local map, so a file refused halfway leaves values_ empty rather than half filled.
  std::map<std::string, int32_t> values;
  std::vector<std::string> repeated;
  if (!parse(text, values, why, &repeated)) {
    setAside(why);
    return;
  }
  if (log_)
    for (const std::string& key : repeated)
      log_("settings: " + file_.string() + " gives '" + logText(key) +
           "' more than once; the last value is used");
  values_ = std::move(values);
}

std::string Settings::format(const std::map<std::string, int32_t>& values) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values) j[k] = v;
  return j.dump(1) + "\n";
}

bool Settings::parse(const std::string& text, std::map<std::string, int32_t>& out, std::string& why,
                     std::vector<std::string>* repeated) {
  // The JSON reader takes a NUL for the end of its input: whatever follows one would pass
  // unread. A settings file never holds one.
  if (text.find('\0') != std::string::npos) {
    why = "is not a settings file (it holds a NUL byte)";
    return false;
  }
  std::set<std::string> seen;
  std::vector<std::string> twice;
  // Repeats must be caught while parsing, because the finished object holds each key once. Depth 1
  // means the outer object's own keys. {"a":1,"a":2,"a":3} puts "a" into twice two times.
  const nlohmann::json::parser_callback_t noteKeys =
      [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key && depth == 1 && parsed.is_string() &&
            !seen.insert(parsed.get<std::string>()).second)
          twice.push_back(parsed.get<std::string>());
        return true;
      };
  // Strict: anything but white space after the object is an error.
  nlohmann::json j = nlohmann::json::parse(text, noteKeys, false);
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
    // 2147483648 is refused as too large, and 1.0 because it is a float. Keys before the bad one
    // are already in out, so a caller must ignore out on false.
    if (!fits) {
      why = "holds a value that is not a 32-bit integer at '" + logText(key) + "'";
      return false;
    }
    out[key] = static_cast<int32_t>(v.get<int64_t>());
  }
  if (repeated) *repeated = std::move(twice);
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
    // symlink_status makes a dangling link count as a taken name as well.
    if (!fs::exists(fs::symlink_status(bad, ec))) break;
  }
  fs::rename(file_, bad, ec);
  if (ec) {
    // The unread file still sits at file_. Changes from here on stay dirty, and flushDue and flush
    // return false for them.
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
  // An equal value costs no write. A first 0 does, because the key is still absent although getInt
  // already gives 0.
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  dirty_ = true;
}

bool Settings::flushDue(double now) {
  now_ = now;
  // True here means that nothing has changed since the running write was handed its values.
  if (writer_.busy()) return !dirty_;
  takeOutcome();
  if (!dirty_) return true;
  if (failing_ && now < nextTry_) return false;
  // After a write started at 10.0 s the next may start at 10.25 s; changes made between stay dirty
  // and share it. The initial lastStart_ lets the first write go at once.
  if (now - lastStart_ < kMinWriteInterval) return false;
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  if (!writable_) return false;
  lastStart_ = now;
  startWrite();
  // In background mode true means only that the write was handed over; a later call takes in its
  // outcome.
  if (writer_.background()) return true;
  return takeOutcome();
}

bool Settings::flush() {
  writer_.wait();
  // The write just waited for may have failed and set dirty_ again, so its outcome is taken in
  // before dirty_ is tested.
  const bool lastOk = takeOutcome();
  if (!dirty_) return lastOk;
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  if (!writable_) return false;
  // At once and here, whatever the mode: quit waits for it.
  Outcome o;
  // Neither the retry time nor the minimum interval holds this write back.
  o.ok = SettingsWriter::writeFile(file_, format(values_), o.why);
  dirty_ = false;
  ++writesStarted_;
  return record(o);
}

void Settings::startWrite() {
  dirty_ = false;  // set again if the write fails
  ++writesStarted_;
  // The writer gets its own copy, so setInt may change values_ while the write runs.
  writer_.start(file_, values_);
}

bool Settings::takeOutcome() {
  std::optional<SettingsWriter::Outcome> o = writer_.finished();
  return o ? record(*o) : !failing_;
}

bool Settings::record(const SettingsWriter::Outcome& o) {
  if (!o.ok) {
    dirty_ = true;  // the values are still only in memory
    ++failedWrites_;
    // Once a second at first, doubling to once a minute; only the first failure is logged.
    retryDelay_ = failing_ ? std::min(retryDelay_ * 2, kMaxRetryDelay) : 1.0;
    // Failures at 10, 11 and 13 s wait 1, 2 and 4 s, which puts the next tries at 11, 13 and 17 s.
    // A failure in flush counts from the last time given to flushDue.
    nextTry_ = now_ + retryDelay_;
    if (!failing_ && log_)
      log_("settings: cannot write " + file_.string() + ": " + o.why +
           "; keeping the values in memory and trying again later");
    failing_ = true;
    return false;
  }
  if (failing_ && log_)
    log_("settings: " + file_.string() + " written again after " + std::to_string(failedWrites_) +
         " failed attempts");
  failing_ = false;
  return true;
}

}  // namespace ov
