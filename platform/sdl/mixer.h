// Sound: our own mixing on SDL's audio device plays what the engine's audio module says is
// sounding.
//
// The engine keeps all playback state (engine/audio); once a frame the front end hands the
// mixer AudioSystem::voices() and paused(). A voice id seen for the first time starts on a
// channel of its own (at the voice's position when it is already more than kJoinLate into
// its clip), a voice that is gone stops its channel, volumes follow, looping voices loop
// (one that joined late goes on with its whole clip), and the global pause holds every
// channel where it is, voices started while paused included. Each clip is converted to the
// device's format (16-bit stereo at the device's rate) once, on first use, and cached while
// a channel may still read it.
//
// How the sound reaches the device: SDL_OpenAudioDevice with a callback on SDL's audio
// thread, 1024 frames a buffer. sync() edits the main thread's table of kMaxChannels slots
// and, when anything changed, copies it under a mutex; the callback takes the mutex only to
// adopt the latest table (VoiceMix::take, O(slots)), then sums without it (voice_mix.h).
// Nothing in the callback allocates, frees or decodes. A clip's samples are freed only once
// the callback has adopted a table that no longer names them (the hand-over count it last
// saw is past the last table that did). Chosen over SDL_QueueAudio fed once a frame: the
// queue would have to run two or three frames ahead to survive a slow frame (a scene that
// decodes its pictures), and would mix on the main thread; the callback keeps playing through
// any frame. Latency: a change reaches the ear within the next buffer (21 ms at 48 kHz) plus
// the driver's own buffering, after the frame that made it, as before.
//
// Without a sound device (the audio subsystem or the device does not open) the mixer is
// silent: one log line ("no sound: " and SDL's reason), and every call does nothing.
//
// Costs: sync() is O(voices + channels) with a hash lookup per voice, plus a 2.5 KB table
// copy under the lock when something changed (starts, stops, volumes, the pause; a steady
// frame copies nothing). The callback sums each playing voice once per output sample: about
// 3 us a 21 ms buffer (voice_mix.h). Converting a clip is one pass over its samples and holds
// 4 bytes a frame at the device's rate.
#pragma once

#include <SDL_audio.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_system.h"
#include "platform/sdl/voice_mix.h"

namespace ov {

class Mixer {
 public:
  static constexpr int kFrequency = 48000;  // asked for; the device may pick another rate
  static constexpr int kBufferFrames = 1024;
  static constexpr int kMaxChannels = static_cast<int>(VoiceMix::kSlots);
  // A new voice already this far into its clip (seconds) starts there, not at the start.
  static constexpr double kJoinLate = 0.05;

  explicit Mixer(std::function<void(const std::string&)> log);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // True when a device is open.
  bool open() const { return device_ != 0; }
  // When the process is about to end: going, the mixer stops the callback (the device is
  // paused, mixing silence) but leaves the device open: no wait for the audio thread to
  // finish; the process's exit closes it. SDL's audio must then not be quit either.
  void leaveDeviceOpen() { leaveOpen_ = true; }
  void sync(const std::vector<Voice>& voices, bool paused);

  // For tests: the channel a voice plays on (-1: none), channels in use, clips converted,
  // the device, its rate, the slot a channel holds in the table handed to the callback, and
  // whether the callback plays from the latest table yet.
  int channelOf(uint64_t voiceId) const;
  size_t voicesPlaying() const { return channels_.size(); }
  size_t clipsCached() const { return clips_.size() + retired_.size(); }
  SDL_AudioDeviceID device() const { return device_; }
  int frequency() const { return frequency_; }
  const VoiceMix::Slot& slot(int channel) const { return table_[static_cast<size_t>(channel)]; }
  bool caughtUp() const;

 private:
  struct Clip {
    std::weak_ptr<AudioClip> owner;
    std::vector<int16_t> pcm;  // stereo at the device's rate; empty: could not be converted
    uint64_t lastHanded = 0;   // the last hand-over whose table named this clip
  };

  static void SDLCALL fill(void* self, Uint8* stream, int len);
  Clip* clipFor(const std::shared_ptr<AudioClip>& clip);
  bool convert(const AudioClip& clip, Clip& out);
  void start(const Voice& v);
  int freeChannel() const;
  bool inTable(const Clip* clip) const;
  bool releasable(const Clip& clip, uint64_t adopted) const;
  void handOver();
  void prune();

  std::function<void(const std::string&)> log_;
  SDL_AudioDeviceID device_ = 0;  // 0: no sound
  int frequency_ = kFrequency;
  bool leaveOpen_ = false;  // leaveDeviceOpen() was called

  // The main thread's side.
  VoiceMix::Table table_{};  // by channel index; what the callback is to play
  std::array<Clip*, VoiceMix::kSlots> tableClips_{};  // the clip each channel reads
  bool paused_ = false;
  bool changed_ = false;  // table_ or paused_ differ from the last hand-over
  unsigned syncs_ = 0;
  std::unordered_map<const AudioClip*, std::unique_ptr<Clip>> clips_;
  std::vector<std::unique_ptr<Clip>> retired_;  // replaced at their address, maybe still read
  std::unordered_map<uint64_t, int> channels_;  // channel by voice id

  // Shared with the callback, under lock_.
  mutable std::mutex lock_;
  VoiceMix::Table handed_{};
  bool handedPaused_ = false;
  uint64_t handedCount_ = 0;  // hand-overs made (written by the main thread only)
  uint64_t adopted_ = 0;      // the hand-over the callback plays from; older tables are unread

  VoiceMix mix_;  // the callback's own
};

}  // namespace ov
