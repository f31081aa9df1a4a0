// The device as the game sees it: debug log, opening addresses, quitting, reachability,
// the development-build flag and random numbers.
//
// Every log line goes to stderr (unless muted) and to a capture that tests and the scenario
// runner read. A line is kept one line: control characters, separators and bytes that are not
// UTF-8 are escaped as engine/core/log_text.h says (a CR/LF cannot forge a second line, a NUL
// cannot cut one); callers logging outside text also cut it with logText. Opening an address is
// recorded and handed to the platform's opener, if any.
// A run on a real network refuses addresses at reserved hosts (reserved_host.h): with
// setRefuseReservedHosts on, openURL logs and opens nothing for them and Http fails their
// requests without a transfer. Off by default: scenarios answer such addresses themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace ov {

enum class Reachability { None, Some };

class Device {
 public:
  void log(const std::string& line);
  const std::vector<std::string>& logLines() const { return logLines_; }
  bool logged(const std::string& line) const;
  void clearLog() { logLines_.clear(); }
  void setEcho(bool on) { echo_ = on; }
  bool echo() const { return echo_; }

  // Records `url` and hands it to the opener; with refuseReservedHosts on, an address at a
  // reserved host is neither recorded nor opened, only logged ("not opening ...").
  void openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return opened_; }
  void setURLOpener(std::function<void(const std::string&)> f) { opener_ = std::move(f); }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  Reachability reachability() const {
    return reachabilityProbe_ ? reachabilityProbe_() : reachability_;
  }
  // A fixed answer (tests) ...
  void setReachability(Reachability r) {
    reachability_ = r;
    reachabilityProbe_ = nullptr;
  }
  // ... or the platform's live one.
  void setReachabilityProbe(std::function<Reachability()> f) { reachabilityProbe_ = std::move(f); }

  // See the header comment; the desktop and browser builds turn it on (app/app.cpp).
  void setRefuseReservedHosts(bool on) { refuseReservedHosts_ = on; }
  bool refusesReservedHosts() const { return refuseReservedHosts_; }

  bool isDevelopmentBuild() const { return developmentBuild_; }
  void setDevelopmentBuild(bool on) { developmentBuild_ = on; }

  void seed(uint32_t s) { rng_.seed(s); }
  // A random integer in [min, max); min when max <= min.
  int randomInt(int min, int max);
  // A random float in [min, max].
  float randomFloat(float min, float max);

 private:
  std::vector<std::string> logLines_;
  std::vector<std::string> opened_;
  std::function<void(const std::string&)> opener_;
  std::function<Reachability()> reachabilityProbe_;
  Reachability reachability_ = Reachability::Some;
  bool quitRequested_ = false;
  bool developmentBuild_ = false;
  bool refuseReservedHosts_ = false;
  bool echo_ = true;
  std::mt19937 rng_{12345};
};

}  // namespace ov
