// The configuration file: every address and identifier the game uses and the engine's
// settings. JSON with comments; values are read by a dotted path ("engine.firstScene").
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace ov {

class Config {
 public:
  // Loads a file; false with a reason in `err` (the config stays as it was).
  bool load(const std::filesystem::path& file, std::string& err);
  void setJson(nlohmann::json j) { json_ = std::move(j); }
  const nlohmann::json& json() const { return json_; }

  // The value at a dotted path, or `fallback` when absent or of another type.
  template <class T>
  T get(const std::string& path, T fallback) const {
    const nlohmann::json* j = find(path);
    if (!j) return fallback;
    try {
      return j->get<T>();
    } catch (const nlohmann::json::exception&) {
      return fallback;
    }
  }
  std::string text(const std::string& path, const std::string& fallback = "") const {
    return get<std::string>(path, fallback);
  }
  const nlohmann::json* find(const std::string& path) const;
  // Sets a value at a dotted path, making objects on the way.
  void set(const std::string& path, nlohmann::json value);

 private:
  nlohmann::json json_ = nlohmann::json::object();
};

}  // namespace ov
