#include "game/register.h"

#include "engine/core/world.h"

namespace ov {

void registerGame(World& world) { (void)world; }

}  // namespace ov
