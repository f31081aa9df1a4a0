// The mute rule: a sound plays only while the stored "IsSound" reads 0. Read afresh at every
// play request; nothing caches it.
#pragma once

#include "engine/core/world.h"

namespace ov {

inline bool soundOn(World& world) {
  return world.settings().getInt("IsSound") == 0;
}

// True while the global time scale is 0 (the quit dialog's pause).
inline bool paused(World& world) {
  return world.time().timeScale == 0;
}

}  // namespace ov
