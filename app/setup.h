// Registers every engine module with a World (component classes and subsystems).
#pragma once

namespace ov {
class World;
void setupEngine(World& world);
}  // namespace ov
