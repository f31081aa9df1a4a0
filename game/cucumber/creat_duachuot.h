// The cucumber: the child takes a cucumber slice from the bowl and lays one on each eye.
//
// creatDuachuot: the cucumber source of the cucumber step. A press over its collider while
// the game runs wakes the hand-held slice (Duachuot's ActiveToPlay.Active: its collider on,
// so it follows the pointer). Nothing while the time scale is 0 or with no slice set.
#pragma once

#include "engine/core/world.h"

namespace ov {

class ActiveToPlay;

class creatDuachuot : public Behaviour {
 public:
  Handle<ActiveToPlay> Duachuot;  // the hand-held slice, may be empty

  static void describe(Describe<creatDuachuot>& d);

  void onPress() override;
};

}  // namespace ov
