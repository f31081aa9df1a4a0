/*
 * Maps the stored level number to a scene name and loads it: 3 gives "Play3", while 9 or -1 is
 * logged and gives "SelectScreen".
 */
#include "game/scenes/level_router.h"

#include "engine/core/world.h"

namespace ov {

std::string levelSceneFor(int stored) {
  if (stored < 0 || stored > 8) return "SelectScreen";
  return "Play" + std::to_string(stored);
}

void routeToLevel(World& world) {
  const int stored = world.settings().getInt("Scene");
  if (stored < 0 || stored > 8)
    world.log("level router: stored Scene " + std::to_string(stored) +
              " is no level; opening the level selection");
  world.loadScene(levelSceneFor(stored));
}

}  // namespace ov
