/*
 * Adds the Http subsystem to a World that does not have one yet.
 */
#include "engine/net/register.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/net/http.h"

namespace ov {

void registerNet(World& world) {
  if (!Http::of(world)) world.addSubsystem(std::make_unique<Http>());
}

}  // namespace ov
