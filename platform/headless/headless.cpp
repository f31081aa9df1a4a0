/*
 * Runs the world with no window, through a scenario script or for a set number of frames, and
 * shuts it down on each way out.
 */
#include "platform/headless/headless.h"

#include "engine/core/world.h"
#include "platform/headless/scenario.h"

namespace ov {

int runHeadless(World& world, const AppOptions& options,
                std::function<bool(World&, std::string&)> rebuild) {
  // No scene is opened for a script: its own `start` or `load` line does that.
  if (!options.scenario.empty()) {
    ScenarioRunner runner(world, std::move(rebuild));
    const int rc = runner.runFile(options.scenario);
    world.shutdown();
    return rc;
  }
  if (!openFirstScene(world, options.scene)) {
    world.shutdown();
    return 1;
  }
  const long frames = options.frames >= 0 ? options.frames : 36000;
  for (long i = 0; i < frames && !world.device().quitRequested(); ++i) world.frame(kHeadlessFrame);
  world.shutdown();
  return 0;
}

}  // namespace ov
