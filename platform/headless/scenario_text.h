// Small text helpers shared by the scenario runner's files.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ov::scenario_text {

// A whole word read as a finite number.
inline bool number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && !*end && !s.empty() && std::isfinite(out);
}

// A number that is whole and within [lo, hi], so that converting it to an integer is exact.
inline bool wholeNumber(const std::string& s, double lo, double hi, double& out) {
  return number(s, out) && out >= lo && out <= hi && out == std::floor(out);
}

constexpr double kMaxWait = 1e5;         // seconds one wait, drag (or autoplay) may last
constexpr double kMaxSeed = 4294967295;  // seeds are 32-bit
constexpr double kInt32Min = -2147483648.0, kInt32Max = 2147483647.0;

// A whole number that fits an int (what an expectation compares a counter or order with).
inline bool wholeInt(const std::string& s, int& out) {
  double v;
  if (!wholeNumber(s, kInt32Min, kInt32Max, v)) return false;
  out = static_cast<int>(v);
  return true;
}

inline std::string fmt(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Words from `from` on, joined by single spaces.
inline std::string joined(const std::vector<std::string>& a, size_t from) {
  std::string s;
  for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
  return s;
}

}  // namespace ov::scenario_text
