// Fuzzes the config reader (the checked JSON reader every file goes through) and the values
// the engine reads from a config. In memory: the file part is covered by the unit tests.
#include <string>

#include "engine/core/config.h"
#include "engine/core/json_file.h"
#include "engine/net/http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  nlohmann::json j;
  std::string err;
  if (!parseJsonText(std::string(reinterpret_cast<const char*>(data), size), j, err)) return 0;
  if (!j.is_object()) return 0;
  Config config;
  config.setJson(std::move(j));
  HttpLimits::fromConfig(config);
  config.get<float>("engine.fixedStep", 0.02f);
  config.get<int>("window.width", 540);
  config.get<bool>("engine.developmentBuild", false);
  config.get<double>("http.timeout", 30);
  config.text("engine.firstScene", "Start");
  config.find("engine.sortingLayers");
  config.set("engine.firstScene.x", 1);
  return 0;
}
