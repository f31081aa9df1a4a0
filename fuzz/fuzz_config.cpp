// Fuzzes the config reader and the values the engine reads from a config.
#include "engine/core/config.h"
#include "engine/net/http.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  const auto file = fuzz::scratch() / "config.json";
  fuzz::writeFile(file, data, size);
  Config config;
  std::string err;
  if (!config.load(file, err)) return 0;
  HttpLimits::fromConfig(config);
  config.get<float>("engine.fixedStep", 0.02f);
  config.get<int>("window.width", 540);
  config.get<bool>("engine.developmentBuild", false);
  config.text("engine.firstScene", "Start");
  config.set("a.b.c", 1);
  return 0;
}
