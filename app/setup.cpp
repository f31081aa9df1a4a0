#include "app/setup.h"

#include "engine/core/world.h"

namespace ov {

void setupEngine(World& world) { (void)world; }

}  // namespace ov
