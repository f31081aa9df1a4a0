/*
 * Stores log lines and opened addresses before passing them on, and draws random numbers from one
 * seedable generator.
 */
#include "engine/core/device.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log_text.h"
#include "engine/core/reserved_host.h"

namespace ov {

void Device::log(const std::string& line) {
  // One line stays one line whatever it holds (see log_text.h): nothing here is cut.
  logLines_.push_back(isLogSafe(line) ? line : logText(line, kNoCut));
  if (echo_) std::fprintf(stderr, "%s\n", logLines_.back().c_str());
}

// Lines are stored escaped, so a line logged with a newline matches only in its escaped form.
bool Device::logged(const std::string& line) const {
  return std::find(logLines_.begin(), logLines_.end(), line) != logLines_.end();
}

void Device::openURL(const std::string& url) {
  if (refuseReservedHosts_ && hasReservedHost(url)) {
    log("not opening " + url.substr(0, 300) + ": " + hostOf(url) +
        " is a reserved name that never resolves");
    return;
  }
  opened_.push_back(url);
  if (opener_) opener_(url);
}

int Device::randomInt(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: randomInt(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(rng_);
}

float Device::randomFloat(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(rng_);
}

}  // namespace ov
