#include "engine/core/config.h"

#include <fstream>
#include <sstream>

namespace ov {

bool Config::load(const std::filesystem::path& file, std::string& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err = "cannot read " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    auto j = nlohmann::json::parse(text.str(), nullptr, true, true);
    if (!j.is_object()) {
      err = file.string() + ": not a JSON object";
      return false;
    }
    json_ = std::move(j);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    err = file.string() + ": " + e.what();
    return false;
  }
}

const nlohmann::json* Config::find(const std::string& path) const {
  const nlohmann::json* j = &json_;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string key =
        path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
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
