/*
 * Holds the settings as one JSON tree and walks it by dotted path, one key per pass.
 */
#include "engine/core/config.h"

#include "engine/core/json_file.h"

namespace ov {

bool Config::load(const std::filesystem::path& file, std::string& err) {
  nlohmann::json j;
  if (!readJsonFile(file.string(), j, err)) return false;
  if (!j.is_object()) {
    err = file.string() + ": not a JSON object";
    return false;
  }
  json_ = std::move(j);
  return true;
}

const nlohmann::json* Config::find(const std::string& path) const {
  const nlohmann::json* j = &json_;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    // For "a.b" the first pass takes "a" and moves start to 2; the second finds no dot and takes
    // the rest.
    std::string key =
        path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Arrays are not indexed, so a path through one counts as absent.
    if (!j->is_object()) return nullptr;
    auto it = j->find(key);
    if (it == j->end()) return nullptr;
    j = &*it;
    if (dot == std::string::npos) return j;
    start = dot + 1;
  }
}

void Config::set(const std::string& path, nlohmann::json value) {
  nlohmann::json* j = &json_;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string key =
        path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // A value in the way is replaced: setting "a.b" while a is 5 leaves a as an object holding
    // only b.
    if (!j->is_object()) *j = nlohmann::json::object();
    if (dot == std::string::npos) {
      (*j)[key] = std::move(value);
      return;
    }
    j = &(*j)[key];
    start = dot + 1;
  }
}

}  // namespace ov
