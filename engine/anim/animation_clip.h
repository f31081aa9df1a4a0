// Animation clips: keyed tracks of an object's local position, scale and rotation, of the
// alpha and the sprite of its SpriteRenderer, and timed events.
//
// A clip file (JSON, comments allowed; every key is optional):
//   {
//     "length": 2.0,        // seconds; default: the latest key or event time
//     "loop": true,         // default false: the clip stops on its last pose
//     "position": [ {"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 0.5]} ],
//     "scale":    [ {"time": 0, "value": [1, 1, 1]} ],
//     "rotation": [ {"time": 0, "value": 0}, {"time": 2, "value": 360} ],   // degrees
//     "alpha":    [ {"time": 0, "value": 1}, {"time": 1, "value": 0} ],
//     "sprite":   [ {"time": 0, "value": "art/a.png"},
//                   {"time": 0.5, "value": {"texture": "art/sheet.png", "rect": [0, 0, 32, 32]}} ],
//     "events":   [ {"time": 1.0, "method": "FinishAnimation", "arg": 1} ]
//   }
// Values are absolute local values. Position and scale take [x, y] or [x, y, z]; z is animated
// only when every key of the track gives it, else the object keeps its own z. Position, scale,
// rotation and alpha interpolate linearly between keys and hold the first and last values
// outside them; sprite keys step (each holds until the next). An event's "arg" is an integer,
// a number, true/false, text or absent (no argument); its time must lie within the clip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/describe.h"
#include "engine/render/sprite.h"

namespace ov {

class World;
class GameObject;

template <class V>
struct Key {
  float time = 0;
  V value{};
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  Value arg;
};

struct AnimationClip {
  std::string name;  // the file name without extension, or "inline"
  float length = 0;
  bool loop = false;
  std::vector<Key<Vec3>> position;
  bool positionZ = false;  // every position key gives z
  std::vector<Key<Vec3>> scale;
  bool scaleZ = false;
  std::vector<Key<float>> rotation;
  std::vector<Key<float>> alpha;
  std::vector<Key<std::shared_ptr<Sprite>>> sprite;
  std::vector<AnimationEvent> events;  // by time (ties in file order)
};

// Reads a clip from its JSON form; false with a reason ("position[1].value: expected [x, y]
// or [x, y, z]") on bad input. Sprite keys load their pictures through the World's assets.
bool clipFromJson(World& world, const Json& j, AnimationClip& out, std::string& err);

// Track values at clip time `t` (keys sorted by time; an empty track gives `fallback`).
// O(log keys).
float sampleTrack(const std::vector<Key<float>>& keys, float t, float fallback);
Vec3 sampleTrack(const std::vector<Key<Vec3>>& keys, float t, Vec3 fallback);
std::shared_ptr<Sprite> sampleSprite(const std::vector<Key<std::shared_ptr<Sprite>>>& keys,
                                     float t);

// Writes the clip's pose at clip time `t` onto the object: only the tracks the clip has; the
// alpha and sprite tracks need a SpriteRenderer on the object and are skipped without one.
void applyPose(const AnimationClip& clip, float t, GameObject& object);

template <>
struct AssetTraits<AnimationClip> {
  static const char* name() { return "animation clip"; }
  static std::shared_ptr<AnimationClip> load(World& world, const std::string& file,
                                             std::string& err);
};

}  // namespace ov
