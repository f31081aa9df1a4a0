// Fuzzes the scenario parser: every line is split, and the script runs against the game's
// World with a frame limit, so that a long but valid wait is no hang.
#include "fuzz_support.h"
#include "platform/headless/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  const std::string text(reinterpret_cast<const char*>(data), size);
  splitScenarioLine(text);
  auto world = fuzz::gameWorld();
  ScenarioRunner runner(*world);
  runner.setFrameLimit(600);
  runner.setQuiet(true);
  runner.runText(text, "fuzz.scn");
  world->shutdown();
  return 0;
}
