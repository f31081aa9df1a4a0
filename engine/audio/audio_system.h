// AudioSystem: advances every audio source once a frame and holds the global pause.
//
// In frame phase 6 (lateUpdate) each enabled source on an active object moves on by the
// frame's real time, unless the pause is on: then positions stand, isPlaying() stays true
// and delayed starts keep waiting. Sources starting while paused begin when it lifts.
//
// The platform mixes: once a frame, after World::frame, it reads voices() (what plays, from
// where, how loud) and paused(). Headless, nothing reads them and nothing is heard.
// Costs: a frame is O(sources); voices() allocates one entry per sounding source.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/core/subsystem.h"

namespace ov {

class AudioSource;

// One sounding source as the mixer sees it.
struct Voice {
  std::shared_ptr<AudioClip> clip;
  double position = 0;  // seconds into the clip
  float volume = 1;     // 0..1
  bool loop = false;
  uint64_t id = 0;  // changes at every (re)start of a source; never reused in a World
};

class AudioSystem : public Subsystem {
 public:
  // The World's audio system; nullptr when registerAudio has not run.
  static AudioSystem* of(World& world);

  void setPaused(bool on) { paused_ = on; }
  bool paused() const { return paused_; }

  // Sources that play and are not waiting for a delayed start, in the order they were enabled.
  std::vector<Voice> voices() const;
  // Every enabled source on an active object, playing or not.
  std::vector<AudioSource*> sources() const;

  void lateUpdate(World& world) override;

  // AudioSource's bookkeeping.
  void track(AudioSource& source);
  void untrack(AudioSource& source);
  uint64_t nextVoiceId() { return ++lastVoiceId_; }

 private:
  std::vector<Handle<AudioSource>> sources_;
  bool paused_ = false;
  uint64_t lastVoiceId_ = 0;
};

}  // namespace ov
