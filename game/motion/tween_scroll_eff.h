// TweenScrollEff: glides its object to another object's world position once, as it starts.
#pragma once

#include "engine/core/world.h"

namespace ov {

class TweenScrollEff : public Behaviour {
 public:
  Handle<GameObject> Target;  // whose world position is the destination, may be empty
  float TimeSroll = 0;        // seconds of the glide

  static void describe(Describe<TweenScrollEff>& d);

  // Before the first frame: Scroll().
  void onStart() override;
  // Glides the world position to Target's current world position in TimeSroll seconds
  // (ease-out); nothing without a Target.
  void Scroll();
};

}  // namespace ov
