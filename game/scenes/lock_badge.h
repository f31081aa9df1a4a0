// LockBadge: the padlock drawn on a level button. Before its first frame it hides itself when
// its parent's collider is enabled (the level is open), so a child sees which levels wait.
#pragma once

#include "engine/core/world.h"

namespace ov {

class LockBadge : public Behaviour {
 public:
  void onStart() override;
};

}  // namespace ov
