#include "engine/core/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace ov {

namespace fs = std::filesystem;

fs::path Settings::defaultFolder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "ovelspire";
  if (const char* h = std::getenv("HOME"); h && *h)
    return fs::path(h) / ".local" / "share" / "ovelspire";
  return fs::path(".ovelspire");
}

void Settings::open(fs::path file, Logger log) {
  file_ = std::move(file);
  log_ = std::move(log);
  values_.clear();
  dirty_ = false;
  writable_ = true;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    setAside("cannot be read");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    setAside("is not a settings file");
    return;
  }
  std::map<std::string, int32_t> values;
  for (auto& [key, v] : j.items()) {
    if (!v.is_number_integer() || v.get<long long>() < std::numeric_limits<int32_t>::min() ||
        v.get<long long>() > std::numeric_limits<int32_t>::max()) {
      setAside("holds a value that is not a 32-bit integer at '" + key + "'");
      return;
    }
    values[key] = static_cast<int32_t>(v.get<long long>());
  }
  values_ = std::move(values);
}

void Settings::setAside(const std::string& why) {
  fs::path bad = file_;
  bad += ".bad";
  std::error_code ec;
  for (int n = 2; fs::exists(bad, ec) && n < 1000; ++n) {
    bad = file_;
    bad += ".bad" + std::to_string(n);
  }
  fs::rename(file_, bad, ec);
  if (ec) {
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
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  dirty_ = true;
}

bool Settings::flush() {
  if (!dirty_) return true;
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  if (!writable_) return false;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  const std::string text = j.dump(1) + "\n";
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  fs::path tmp = file_;
  tmp += ".tmp";
  auto fail = [&](const std::string& what) {
    if (log_) log_("settings: cannot write " + file_.string() + ": " + what);
    ::unlink(tmp.c_str());
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create the temporary file");
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      return fail("write failed");
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("fsync failed");
  }
  ::close(fd);
  if (std::rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename failed");
  dirty_ = false;
  return true;
}

}  // namespace ov
