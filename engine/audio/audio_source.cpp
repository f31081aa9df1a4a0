/*
 * Keeps a source's playback as a clock made of a playing flag, a remaining delay and a position in
 * the clip. play and playDelayed both go through start, advance moves the clock by dt, and a clip
 * that ends without looping goes through stop. Enabling and disabling also enter and remove the
 * source in the AudioSystem.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace ov {

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip_);
  d.field("loop", &AudioSource::loop_);
  d.field("volume", &AudioSource::volume_);
  d.field("playOnAwake", &AudioSource::playOnAwake_);
  d.method("play", &AudioSource::play);
  d.method("playDelayed", &AudioSource::playDelayed);
  d.method("stop", &AudioSource::stop);
}

void AudioSource::play() {
  start(0);
}

void AudioSource::playDelayed(float seconds) {
  start(seconds > 0 ? seconds : 0);  // also turns NaN into 0
}

void AudioSource::start(double delay) {
  if (!clip_) {
    world().log("AudioSource on '" + gameObject().name() + "': play without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    world().log("AudioSource on '" + gameObject().name() +
                "': play ignored, the source is disabled or its object inactive");
    return;
  }
  AudioSystem* system = AudioSystem::of(world());
  playing_ = true;
  position_ = 0;
  delay_ = delay;
  // Lets advance skip the frame in which play was asked, so the sound begins at position 0.
  startFrame_ = world().time().frame;
  voiceId_ = system ? system->nextVoiceId() : voiceId_ + 1;
}

void AudioSource::stop() {
  playing_ = false;
  position_ = 0;
  delay_ = 0;
}

void AudioSource::setTime(float seconds) {
  if (!clip_ || !(seconds > 0)) {
    position_ = 0;
    return;
  }
  const double length = clip_->lengthSeconds();
  // For a 2 s clip, 5 s becomes 1 s when looping and 2 s otherwise.
  position_ = loop_ && length > 0 ? std::fmod(static_cast<double>(seconds), length)
                                  : std::min(static_cast<double>(seconds), length);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  // Position and delay belong to the old clip, so they are reset before the swap.
  stop();
  clip_ = std::move(clip);
}

float AudioSource::volume() const {
  // volume_ is also a described field that need not pass through setVolume, so it is limited here
  // again; NaN gives 0.
  return volume_ > 0 ? std::min(volume_, 1.0f) : 0.0f;
}

void AudioSource::setVolume(float v) {
  volume_ = v > 0 ? std::min(v, 1.0f) : 0.0f;
}

void AudioSource::advance(float dt) {
  if (!playing_ || !(dt > 0)) return;
  if (startFrame_ == world().time().frame) return;  // asked this frame: starts from here
  double left = dt;
  if (delay_ > 0) {
    delay_ -= left;
    if (delay_ > 0) return;
    // The part of dt beyond the delay is played: 0.01 s left and dt = 0.016 start the clip at
    // 0.006.
    left = -delay_;
    delay_ = 0;
  }
  if (!clip_) {
    stop();
    return;
  }
  position_ += left;
  const double length = clip_->lengthSeconds();
  if (position_ < length) return;
  if (loop_ && length > 0) {
    position_ = std::fmod(position_, length);
  } else {
    stop();
  }
}

void AudioSource::onEnable() {
  if (AudioSystem* system = AudioSystem::of(world())) system->track(*this);
  // Testing clip_ avoids start's log line for a source without a clip.
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
  stop();
  if (AudioSystem* system = AudioSystem::of(world())) system->untrack(*this);
}

}  // namespace ov
