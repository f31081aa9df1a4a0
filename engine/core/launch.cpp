/*
 * Settles the first scene's name, reading the config only when none is given, and loads it.
 */
#include "engine/core/launch.h"

#include "engine/core/world.h"

namespace ov {

bool openFirstScene(World& world, const std::string& scene) {
  const std::string name =
      scene.empty() ? world.config().text("engine.firstScene", "Start") : scene;
  return world.loadSceneNow(name);
}

}  // namespace ov
