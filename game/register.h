// The game's behaviour classes, registered with a World.
#pragma once

namespace ov {
class World;
// Registers every behaviour class of the game by its scene-file name.
void registerGame(World& world);
}  // namespace ov
