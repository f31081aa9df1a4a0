// LockBadge: the padlock drawn on a level button. Before its first frame it hides itself when
// its parent's collider is enabled (the level is open), so a child sees which levels wait.
//
// With hideButton set, a level that is not open yet hides its whole button instead (the
// padlock with it): the selection's Play8 button stays out of sight until Play7's end has
// opened the finale once. CheckActive enables the collider when the button is created, so by
// the first frame the collider tells whether the level is open.
#pragma once

#include "engine/core/world.h"

namespace ov {

class LockBadge : public Behaviour {
 public:
  bool hideButton = false;  // a locked level hides its button rather than showing the padlock

  static void describe(Describe<LockBadge>& d);
  void onStart() override;
};

}  // namespace ov
