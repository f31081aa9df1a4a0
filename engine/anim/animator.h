// Animator: plays the clip of its object's current state, chosen by the integer parameter
// "state".
//
// Scene fields (registered as "Animator"):
//   "speed"   playback speed, default 1: clip time advances by game time x speed; 0 holds
//             (negative speeds hold too)
//   "states"  what each value of "state" plays:
//               [ {"value": 0, "clip": "anim/idle.json"},
//                 {"value": 1, "clip": {"loop": false, "scale": [...], "events": [...]}} ]
//             a clip is a clip file's path or the same JSON inline (animation_clip.h); when
//             two entries give one value, the first counts
// and the component's enabled flag.
//
// Parameters are named integers, 0 until set. Setting "state" to a value it does not already
// have switches to that value's clip from its start; a value with no clip leaves the current
// clip running. Setting the value it already has changes nothing (a finished clip is not
// replayed). The animator starts in the clip of the value "state" has at its first advance
// (0 unless set); switches made while it is disabled take effect, but play only once enabled.
//
// Each frame (phase 6, AnimationSystem::lateUpdate) an enabled animator on an active object
// advances its clip by game time (so a time scale of 0 holds it) x speed, writes the clip's
// pose onto its object, then sends the events it passed to its object by World::sendMessage
// (no receiver is no error). An event fires once per pass of the clip: a looping clip fires
// it again on each loop; a clip that ends holds its last pose and fires nothing more. At most
// kMaxPassesPerFrame passes fire events in one frame. An event handler that switches the
// state, disables or destroys the animator stops the events left in that frame. A disabled
// animator (or one on an inactive object) holds its clip time and sends nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/describe.h"

namespace ov {

struct AnimatorState {
  int value = 0;
  std::shared_ptr<AnimationClip> clip;
};

class Animator : public Component {
 public:
  static constexpr int kMaxPassesPerFrame = 16;

  float speed = 1;
  std::vector<AnimatorState> states;

  void setInteger(const std::string& name, int value);
  // The parameter's value, 0 when never set.
  int getInteger(const std::string& name) const;

  // The clip of a value of "state", or nullptr.
  std::shared_ptr<AnimationClip> clipFor(int stateValue) const;
  // Plays `clip` from its start (what a state switch does); nullptr stops playing.
  void play(std::shared_ptr<AnimationClip> clip);
  const std::shared_ptr<AnimationClip>& currentClip() const { return clip_; }
  // Time into the clip's current pass, in clip seconds.
  float clipTime() const;
  // A clip that does not loop has reached its end.
  bool finished() const;

  // Advances by `gameDelta` seconds of game time (AnimationSystem calls it each frame): clip
  // time, pose, then events.
  void advance(float gameDelta);

  static void describe(Describe<Animator>& d);
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimationSystem;
  void enterState(int value);
  void fireEvents(double from, double to, bool includeFrom);

  std::map<std::string, int> parameters_;
  std::shared_ptr<AnimationClip> clip_;
  double elapsed_ = 0;      // clip time since the clip started, all passes together
  bool fresh_ = true;       // nothing played since the clip started: events at 0 are still due
  bool entered_ = false;    // a state has been entered
  uint64_t playCount_ = 0;  // bumped by every play(), so a switch from an event is seen
  int liveIndex_ = -1;      // place in AnimationSystem's list
};

// Reads {"value": n, "clip": path or inline clip}.
template <>
struct FieldTraits<AnimatorState> {
  static const char* name() { return "animator state"; }
  static bool load(AnimatorState& out, const Json& j, LoadContext& ctx, std::string& err);
  static void copy(AnimatorState& dst, const AnimatorState& src, CopyContext&) { dst = src; }
};

}  // namespace ov
