// AudioSource: plays one clip at a time, with loop and volume.
//
// The engine keeps the playback state itself, so headless runs and the desktop build give the
// same answers to isPlaying() and time(); the platform only mixes what AudioSystem::voices()
// reports. Playback counts REAL time (World::time().realDelta): the game's time scale does
// not hold it, only the global pause of AudioSystem does.
//
//   play()              starts the clip from its beginning (restarts it if it plays)
//   playDelayed(s)      waits s seconds of real time, then starts; isPlaying() is true while
//                       it waits, time() stays 0 and nothing is heard
//   stop()              ends playback and any wait; time() goes back to 0
//   isPlaying()         true from play() until the clip's end (never, while looping) or stop()
//
// Time starts counting with the frame after the call: a play() made during a frame is at 0
// when the frame ends. Setting another clip stops the source. A source without a clip, or one
// that is disabled or on an inactive object, does not start (a log line says so). Disabling
// the source or deactivating its object stops it; with "playOnAwake" it starts whenever it
// becomes enabled on an active object. Without AudioSystem (registerAudio) nothing advances.
//
// Scene fields: "clip" (sound path), "loop" (false), "volume" (1, clamped to 0..1),
// "playOnAwake" (false). Described methods: "play", "playDelayed" (seconds), "stop".
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/describe.h"

namespace ov {

class AudioSource : public Component {
 public:
  static void describe(Describe<AudioSource>& d);

  void play();
  void playDelayed(float seconds);
  void stop();
  bool isPlaying() const { return playing_; }
  // Playing, but still counting down a playDelayed wait.
  bool isWaiting() const { return playing_ && delay_ > 0; }

  // Playback position in seconds, 0 .. clip length.
  float time() const { return static_cast<float>(position_); }
  double position() const { return position_; }
  // Moves the position (clamped to the clip); a looping clip wraps.
  void setTime(float seconds);

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip (or none) stops the source.
  void setClip(std::shared_ptr<AudioClip> clip);
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  float volume() const;
  void setVolume(float v);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Names this playback for the mixer: a new id at every start, so that a restart of the same
  // clip reads as a new voice. 0 before the first start.
  uint64_t voiceId() const { return voiceId_; }

  // AudioSystem's step: `dt` real seconds pass (not called while paused).
  void advance(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  void start(double delay);

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool playOnAwake_ = false;

  bool playing_ = false;
  double position_ = 0;   // seconds into the clip
  double delay_ = 0;      // seconds left before a delayed start
  long startFrame_ = -1;  // the frame the last start was asked in
  uint64_t voiceId_ = 0;
};

}  // namespace ov
