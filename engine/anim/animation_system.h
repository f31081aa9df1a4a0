// AnimationSystem: advances every enabled animator on an active object once a frame, in frame
// phase 6 (lateUpdate), by the frame's game time.
//
// Animators join its list in onEnable and leave in onDisable, in O(1); a frame sorts the live
// animators into scene order and costs one handle each plus their clips' work. Animators that
// become live during the pass (from an event) start on the next frame.
#pragma once

#include <vector>

#include "engine/core/subsystem.h"

namespace ov {

class Animator;

class AnimationSystem : public Subsystem {
 public:
  void lateUpdate(World& world) override;
  size_t liveCount() const { return live_.size(); }

 private:
  friend class Animator;
  void add(Animator& a);
  void remove(Animator& a);
  std::vector<Animator*> live_;
};

}  // namespace ov
