// The device as the game sees it: debug log, opening addresses, quitting, reachability,
// the development-build flag and random numbers.
//
// Every log line goes to stderr (unless muted) and to a capture that tests and the scenario
// runner read. Opening an address is recorded and handed to the platform's opener, if any.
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
  bool echo_ = true;
  std::mt19937 rng_{12345};
};

}  // namespace ov
