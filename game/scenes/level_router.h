// The level router: turns the stored "Scene" into a level scene and loads it.
#pragma once

#include <string>

namespace ov {

class World;

// "Scene" 0 (also never written) opens "Play0", 1 "Play1", ... 8 "Play8". A value outside
// 0..8, which the game never writes, is logged and opens the level selection instead.
void routeToLevel(World& world);
// The scene routeToLevel opens for a stored value.
std::string levelSceneFor(int stored);

}  // namespace ov
