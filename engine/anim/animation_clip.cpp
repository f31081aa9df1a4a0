/*
 * Turns clip JSON into time-sorted tracks and samples those tracks onto an object. clipFromJson
 * hands each track to a reader that checks its entries and sorts them; the samplers depend on that
 * order for their binary search. Errors grow from the inside out: the innermost reader states the
 * problem, and its callers put the index and then the track's key in front. At playback applyPose
 * samples the tracks the clip has at one time and writes the results to the object and its
 * SpriteRenderer.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace ov {

namespace {

bool finiteNumber(const Json& j, float& out) {
  return jsonFloat(j, out);
}

// Refusing unknown keys turns a misspelt optional key into an error; otherwise its default would
// apply silently. Callers check that `j` is an object first, because it.key() needs one.
bool onlyKeys(const Json& j, std::initializer_list<const char*> allowed, std::string& err) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (!known) {
      err = "unknown key '" + it.key() + "'";
      return false;
    }
  }
  return true;
}

// Reads [x, y] or [x, y, z]; `hasZ` tells which.
bool readVector(const Json& j, Vec3& out, bool& hasZ, std::string& err) {
  // Set before the checks so that both failing returns share it. The text stays in `err` on
  // success too, so callers must go by the return value and not by whether `err` is empty.
  err = "expected [x, y] or [x, y, z]";
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  float v[3] = {0, 0, 0};
  for (size_t i = 0; i < j.size(); ++i)
    if (!finiteNumber(j[i], v[i])) return false;
  out = {v[0], v[1], v[2]};
  // With two numbers, out.z is only the 0 from `v`; this flag lets applyPose put the object's own
  // z in its place.
  hasZ = j.size() == 3;
  return true;
}

// Reads a track: an array of {"time", "value"}, sorted by time afterwards. `readValue`
// reads one value; `everyHasZ` (when given) reports whether every vector value had z.
template <class V, class ReadValue>
bool readTrack(const Json& j, std::vector<Key<V>>& out, ReadValue readValue, std::string& err) {
  if (!j.is_array()) {
    err = ": expected an array of {\"time\": t, \"value\": v}";
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = "[" + std::to_string(i) + "]";
    const Json& k = j[i];
    if (!k.is_object()) {
      err = at + ": expected {\"time\": t, \"value\": v}";
      return false;
    }
    if (!onlyKeys(k, {"time", "value"}, err)) {
      err = at + ": " + err;
      return false;
    }
    Key<V> key;
    // The order matters: contains guards the lookup in a const Json, and the sign is tested only
    // once key.time has been read.
    if (!k.contains("time") || !finiteNumber(k["time"], key.time) || key.time < 0) {
      err = at + ".time: expected a number of seconds, 0 or more";
      return false;
    }
    if (!k.contains("value")) {
      err = at + ".value: missing";
      return false;
    }
    if (!readValue(k["value"], key.value, err)) {
      err = at + ".value: " + err;
      return false;
    }
    out.push_back(std::move(key));
  }
  // Stable, so keys with equal times keep their file order and can make a jump inside a track.
  // With values 0 at 0 s, 5 at 1 s, 9 at 1 s and 9 at 2 s, the value climbs towards 5 just before
  // 1 s and is 9 at 1 s, since keyAt picks the last of the equal keys.
  std::stable_sort(out.begin(), out.end(),
                   [](const Key<V>& a, const Key<V>& b) { return a.time < b.time; });
  return true;
}

bool readVectorTrack(const Json& j, std::vector<Key<Vec3>>& out, bool& everyHasZ,
                     std::string& err) {
  // Starts true and a single [x, y] key clears it for the whole track, as z cannot be interpolated
  // from a key that lacks it. An empty array leaves it true, which has no effect because applyPose
  // skips empty tracks.
  everyHasZ = true;
  return readTrack<Vec3>(
      j, out,
      [&](const Json& v, Vec3& value, std::string& e) {
        bool hasZ = false;
        if (!readVector(v, value, hasZ, e)) return false;
        everyHasZ = everyHasZ && hasZ;
        return true;
      },
      err);
}

bool readFloatTrack(const Json& j, std::vector<Key<float>>& out, std::string& err) {
  return readTrack<float>(
      j, out,
      [](const Json& v, float& value, std::string& e) {
        if (finiteNumber(v, value)) return true;
        e = "expected a number";
        return false;
      },
      err);
}

// The JSON type decides the argument's type: 1 arrives as an int, 1.0 as a float. An integer such
// as 3000000000 fails the 32-bit range test, is not a float either, and so ends in false instead
// of wrapping.
bool readArg(const Json& j, Value& out) {
  if (j.is_null())
    out = std::monostate{};
  else if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer() && j.get<long long>() >= INT32_MIN &&
           j.get<long long>() <= INT32_MAX)
    out = static_cast<int>(j.get<long long>());
  else if (j.is_number_float() && std::isfinite(j.get<double>()))
    out = static_cast<float>(j.get<double>());
  else if (j.is_string())
    out = j.get<std::string>();
  else
    return false;
  return true;
}

bool readEvents(const Json& j, std::vector<AnimationEvent>& out, std::string& err) {
  if (!j.is_array()) {
    err = ": expected an array of {\"time\": t, \"method\": name, \"arg\": value}";
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = "[" + std::to_string(i) + "]";
    const Json& e = j[i];
    if (!e.is_object()) {
      err = at + ": expected {\"time\": t, \"method\": name, \"arg\": value}";
      return false;
    }
    if (!onlyKeys(e, {"time", "method", "arg"}, err)) {
      err = at + ": " + err;
      return false;
    }
    AnimationEvent ev;
    if (!e.contains("time") || !finiteNumber(e["time"], ev.time) || ev.time < 0) {
      err = at + ".time: expected a number of seconds, 0 or more";
      return false;
    }
    if (!e.contains("method") || !e["method"].is_string() ||
        e["method"].get<std::string>().empty()) {
      err = at + ".method: expected a method name";
      return false;
    }
    ev.method = e["method"].get<std::string>();
    if (e.contains("arg") && !readArg(e["arg"], ev.arg)) {
      err = at + ".arg: expected an integer, a number, true/false or text";
      return false;
    }
    out.push_back(std::move(ev));
  }
  // clipFromJson takes the last element as the latest event and Animator::fireEvents sends in list
  // order, so both need this sort. Events at the same time stay in file order.
  std::stable_sort(out.begin(), out.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
    return a.time < b.time;
  });
  return true;
}

template <class V>
float lastTime(const std::vector<Key<V>>& keys) {
  // Only correct on a sorted track, where the last key is also the latest. An empty track counts
  // as 0 and so never lengthens the clip.
  return keys.empty() ? 0 : keys.back().time;
}

// Index of the last key at or before t (0 when t is before every key).
template <class V>
size_t keyAt(const std::vector<Key<V>>& keys, float t) {
  // upper_bound finds the first key after t, and the one before it is the answer. For keys at 0, 1
  // and 2 and t = 1 it points at the key at 2, giving index 1.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float time, const Key<V>& k) { return time < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

template <class V, class Lerp>
V sampleLinear(const std::vector<Key<V>>& keys, float t, Lerp lerpFn) {
  // `keys` must not be empty. These two returns hold the end values and leave t strictly between
  // the first and last key, so the key keyAt finds has a successor and keys[i + 1] stays in range.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const size_t i = keyAt(keys, t);
  const Key<V>& a = keys[i];
  const Key<V>& b = keys[i + 1];
  const float span = b.time - a.time;
  // The last argument is the share of the way from a to b. Between 10 at 1 s and 20 at 3 s, t =
  // 1.5 gives 0.5 / 2 = 0.25, so a float track yields 12.5.
  return span > 0 ? lerpFn(a.value, b.value, (t - a.time) / span) : b.value;
}

}  // namespace

bool clipFromJson(World& world, const Json& j, AnimationClip& out, std::string& err) {
  if (!j.is_object()) {
    err = "expected a clip object {\"length\": ..., \"position\": [...], ...}";
    return false;
  }
  if (!onlyKeys(
          j,
          {"length", "loop", "position", "scale", "rotation", "alpha", "sprite", "events", "name"},
          err))
    return false;
  // Everything is read into this local and moved to `out` at the very end, so a failure halfway
  // leaves the caller's clip as it was.
  AnimationClip c;
  c.name = "inline";
  // Reader errors begin with "[1].value: ..." or ": expected ...", so the key is joined on without
  // a separator, as in "position[1].value: ...".
  auto fail = [&](const char* key) {
    err = std::string(key) + err;
    return false;
  };
  if (j.contains("name")) {
    // The comma operator sets `err` first and then returns false; the other one-line returns below
    // work the same way.
    if (!j["name"].is_string()) return err = "name: expected text", false;
    c.name = j["name"].get<std::string>();
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return err = "loop: expected true or false", false;
    c.loop = j["loop"].get<bool>();
  }
  if (j.contains("position") && !readVectorTrack(j["position"], c.position, c.positionZ, err))
    return fail("position");
  if (j.contains("scale") && !readVectorTrack(j["scale"], c.scale, c.scaleZ, err))
    return fail("scale");
  if (j.contains("rotation") && !readFloatTrack(j["rotation"], c.rotation, err))
    return fail("rotation");
  if (j.contains("alpha") && !readFloatTrack(j["alpha"], c.alpha, err)) return fail("alpha");
  if (j.contains("sprite") && !readTrack<std::shared_ptr<Sprite>>(
                                  j["sprite"], c.sprite,
                                  [&](const Json& v, std::shared_ptr<Sprite>& s, std::string& e) {
                                    return spriteFromJson(world, v, s, e);
                                  },
                                  err))
    return fail("sprite");
  if (j.contains("events") && !readEvents(j["events"], c.events, err)) return fail("events");

  // The default length covers whichever comes last. A position track ending at 1.0 s with an event
  // at 1.5 s gives 1.5; a clip with no keys and no events gets 0.
  float latest = std::max({lastTime(c.position), lastTime(c.scale), lastTime(c.rotation),
                           lastTime(c.alpha), lastTime(c.sprite)});
  if (!c.events.empty()) latest = std::max(latest, c.events.back().time);
  c.length = latest;
  if (j.contains("length")) {
    if (!finiteNumber(j["length"], c.length) || c.length < 0)
      return err = "length: expected a number of seconds, 0 or more", false;
    // Needed only for an explicit length, since the default already reaches the last event.
    // Playback never goes past the length, so a later event could not fire and is refused. Track
    // keys may lie beyond it; they still shape the interpolation up to the end.
    for (size_t i = 0; i < c.events.size(); ++i)
      if (c.events[i].time > c.length) {
        err = "events: an event at " + std::to_string(c.events[i].time) +
              " s lies past the clip's length of " + std::to_string(c.length) + " s";
        return false;
      }
  }
  out = std::move(c);
  return true;
}

float sampleTrack(const std::vector<Key<float>>& keys, float t, float fallback) {
  // Must come before sampleLinear, which reads the first and last key unconditionally.
  if (keys.empty()) return fallback;
  return sampleLinear(keys, t, [](float a, float b, float u) { return a + (b - a) * u; });
}

Vec3 sampleTrack(const std::vector<Key<Vec3>>& keys, float t, Vec3 fallback) {
  if (keys.empty()) return fallback;
  return sampleLinear(keys, t, [](Vec3 a, Vec3 b, float u) { return lerp(a, b, u); });
}

std::shared_ptr<Sprite> sampleSprite(const std::vector<Key<std::shared_ptr<Sprite>>>& keys,
                                     float t) {
  if (keys.empty()) return nullptr;
  // No blending: with keys at 0 and 0.5, t = 0.49 still shows the first sprite and t = 0.5 the
  // second. Before the first key, keyAt returns 0, so the first sprite shows there as well.
  return keys[keyAt(keys, t)].value;
}

void applyPose(const AnimationClip& clip, float t, GameObject& object) {
  if (!clip.position.empty()) {
    const Vec3 own = object.localPosition();
    Vec3 p = sampleTrack(clip.position, t, own);
    // The sampled z would be built from placeholder zeros when some key gave no z, so the object's
    // current one is written back.
    if (!clip.positionZ) p.z = own.z;
    object.setLocalPosition(p);
  }
  if (!clip.scale.empty()) {
    const Vec3 own = object.localScale();
    Vec3 s = sampleTrack(clip.scale, t, own);
    if (!clip.scaleZ) s.z = own.z;
    object.setLocalScale(s);
  }
  if (!clip.rotation.empty())
    object.setLocalRotation(sampleTrack(clip.rotation, t, object.localRotation()));
  // Leaves before the component lookup, which a clip with only transform tracks would otherwise
  // pay for on each pose.
  if (clip.alpha.empty() && clip.sprite.empty()) return;
  auto* renderer = object.getComponent<SpriteRenderer>();
  if (!renderer) return;
  if (!clip.alpha.empty()) renderer->color.a = sampleTrack(clip.alpha, t, renderer->color.a);
  if (!clip.sprite.empty()) renderer->sprite = sampleSprite(clip.sprite, t);
}

std::shared_ptr<AnimationClip> AssetTraits<AnimationClip>::load(World& world,
                                                                const std::string& file,
                                                                std::string& err) {
  Json j;
  if (!readJsonFile(file, j, err)) return nullptr;
  auto clip = std::make_shared<AnimationClip>();
  if (!clipFromJson(world, j, *clip, err)) {
    err = file + ": " + err;
    return nullptr;
  }
  // clipFromJson has set "inline" when the JSON gives no name; a file's clip takes its stem
  // instead, "idle" for "anim/idle.json".
  if (!j.contains("name")) clip->name = std::filesystem::path(file).stem().string();
  return clip;
}

}  // namespace ov
