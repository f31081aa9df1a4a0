// Sound: SDL2_mixer plays what the engine's audio module says is sounding.
//
// The engine keeps all playback state (engine/audio); once a frame the front end hands the
// mixer AudioSystem::voices() and paused(). A voice id seen for the first time starts on a
// channel of its own (at the voice's position when it is already well into its clip), a
// voice that is gone stops its channel, volumes follow, looping voices loop, and the global
// pause pauses and resumes every channel. A pause holds whatever the tick count reads (the
// library takes a pause made at tick 0 for none; such a pause is made again a millisecond
// later). Each clip is converted to the device's format once,
// on first use, and cached while the clip exists.
//
// Without a sound device (Mix_OpenAudio fails) the mixer is silent: one log line, and every
// call does nothing.
//
// Costs: sync() is O(voices + channels) with a hash lookup per voice; converting a clip is one
// pass over its samples and holds its samples in the device's format (2 bytes a sample a
// channel at the device's rate).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_system.h"

struct Mix_Chunk;

namespace ov {

class Mixer {
 public:
  static constexpr int kFrequency = 48000;
  static constexpr int kFirstChannels = 16;
  static constexpr int kMaxChannels = 64;
  // A new voice already this far into its clip (seconds) starts there, not at the start.
  static constexpr double kJoinLate = 0.05;

  explicit Mixer(std::function<void(const std::string&)> log);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // True when a device is open.
  bool open() const { return open_; }
  // When the process is about to end: going, the mixer stops every channel but leaves the
  // device open, mixing silence (no wait for the audio thread to finish; the process's exit
  // closes it). SDL's audio must then not be quit either.
  void leaveDeviceOpen() { leaveOpen_ = true; }
  void sync(const std::vector<Voice>& voices, bool paused);

  // For tests: the channel a voice plays on (-1: none), channels in use, clips converted.
  int channelOf(uint64_t voiceId) const;
  size_t voicesPlaying() const { return channels_.size(); }
  size_t clipsCached() const { return clips_.size(); }

 private:
  struct Clip {
    std::weak_ptr<AudioClip> owner;
    std::vector<uint8_t> pcm;    // device format
    Mix_Chunk* chunk = nullptr;  // nullptr: could not be converted
  };
  struct Channel {
    int index = -1;
    Clip* clip = nullptr;
    Mix_Chunk* part = nullptr;  // the rest of the clip from a late start, owned
    bool loop = false;
    int volume = -1;
  };

  Clip* clipFor(const std::shared_ptr<AudioClip>& clip);
  bool convert(const AudioClip& clip, Clip& out);
  void start(const Voice& v, bool paused);
  void stop(Channel& c);
  int freeChannel();
  void prune();

  std::function<void(const std::string&)> log_;
  bool open_ = false;
  int frequency_ = kFrequency;
  uint16_t format_ = 0;
  int deviceChannels_ = 2;
  int allocated_ = 0;
  bool paused_ = false;
  bool leaveOpen_ = false;  // leaveDeviceOpen() was called
  unsigned syncs_ = 0;
  std::unordered_map<const AudioClip*, std::unique_ptr<Clip>> clips_;
  std::unordered_map<uint64_t, Channel> channels_;  // by voice id
  std::vector<bool> busy_;                          // by channel index
};

}  // namespace ov
