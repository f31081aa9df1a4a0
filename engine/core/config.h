// The configuration file: every address and identifier the game uses and the engine's
// settings. JSON with comments; values are read by a dotted path ("engine.firstScene").
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace ov {

class Config {
 public:
  // Loads a file; false with a reason in `err` (the config stays as it was).
  bool load(const std::filesystem::path& file, std::string& err);
  void setJson(nlohmann::json j) { json_ = std::move(j); }
  const nlohmann::json& json() const { return json_; }

  // The value at a dotted path, or `fallback` when absent, of another type, or a number that
  // does not fit T (5e125 for an int, -1 for an unsigned, 1e300 for a float). A fraction read
  // as an integer is cut toward zero.
  template <class T>
  T get(const std::string& path, T fallback) const {
    const nlohmann::json* j = find(path);
    if (!j) return fallback;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
      T out;
      return number(*j, out) ? out : fallback;
    } else {
      try {
        return j->get<T>();
      } catch (const nlohmann::json::exception&) {
        return fallback;
      }
    }
  }
  std::string text(const std::string& path, const std::string& fallback = "") const {
    return get<std::string>(path, fallback);
  }
  const nlohmann::json* find(const std::string& path) const;
  // Sets a value at a dotted path, making objects on the way.
  void set(const std::string& path, nlohmann::json value);

 private:
  // A JSON number as T when it fits; false otherwise.
  template <class T>
  static bool number(const nlohmann::json& j, T& out) {
    using L = std::numeric_limits<T>;
    if (j.is_number_float()) {
      const double d = j.get<double>();
      if (!std::isfinite(d)) return false;
      if constexpr (std::is_floating_point_v<T>) {
        if (std::fabs(d) > double(L::max())) return false;
      } else {
        const double top = std::ldexp(1.0, L::digits);  // the first whole number past max
        if (!(d > (L::is_signed ? -top - 1 : -1.0) && d < top)) return false;
      }
      out = static_cast<T>(d);
      return true;
    }
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      if constexpr (std::is_integral_v<T>) {
        if (u > static_cast<uint64_t>(L::max())) return false;
      }
      out = static_cast<T>(u);
      return true;
    }
    if (j.is_number_integer()) {
      const int64_t i = j.get<int64_t>();
      if constexpr (std::is_integral_v<T>) {
        if constexpr (L::is_signed) {
          if (i < static_cast<int64_t>(L::min()) || i > static_cast<int64_t>(L::max()))
            return false;
        } else {
          if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max())) return false;
        }
      }
      out = static_cast<T>(i);
      return true;
    }
    return false;
  }

  nlohmann::json json_ = nlohmann::json::object();
};

}  // namespace ov
