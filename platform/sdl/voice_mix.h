// VoiceMix: the audio callback's half of the mixer. It sums a fixed table of voices into
// 16-bit stereo and moves each voice on by what it played. No SDL, no allocation, no lock:
// the Mixer (mixer.h) owns one, hands it a new table under its own lock and calls mix() from
// SDL's audio callback.
//
// A voice plays interleaved stereo 16-bit samples already at the device's rate (the Mixer
// converts each clip once). Slots are addressed by index, the mixer's "channel":
//   take(table, paused)  slot i with a voice id (or samples) other than the one it plays
//                        starts that voice at its `start` frame; the same voice keeps its
//                        place and takes the new gain and loop; a slot without samples is
//                        empty.
//   mix(out, frames)     paused: silence, every position stands. Otherwise each playing slot
//                        adds sample * gain; the sum is rounded and clipped to -32768..32767
//                        per sample (no limiter: quiet clips sum exactly). A voice at its end
//                        goes on from frame 0 when it loops (a late start then plays its whole
//                        clip the next time round) and falls silent otherwise, keeping its
//                        slot until the next table drops it.
//
// Costs (bench/voice_mix.cpp, release build): take() is O(kSlots), about 30 ns, the only
// work under the Mixer's lock besides copying the table; mix() is O(frames * playing voices)
// in float with one rounding pass: about 3 us for a 1024-frame buffer (21 ms of sound) with
// one voice, 0.2 us more for each further voice.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ov {

class VoiceMix {
 public:
  static constexpr int kChannels = 2;  // output samples a frame: left, right
  static constexpr size_t kSlots = 64;

  // One voice as the main thread describes it.
  struct Slot {
    uint64_t id = 0;               // the engine's voice id
    const int16_t* pcm = nullptr;  // kChannels samples a frame, device rate; not owned;
                                   // nullptr: an empty slot
    size_t frames = 0;             // frames in pcm
    size_t start = 0;              // frame a new voice starts at (a late join)
    float gain = 1;                // 0..1
    bool loop = false;
  };
  using Table = std::array<Slot, kSlots>;

  void take(const Table& table, bool paused);
  void mix(int16_t* out, size_t frames);

  // Where slot i plays now (frames into its clip) and whether it still sounds.
  size_t position(size_t slot) const { return live_[slot].at; }
  bool sounding(size_t slot) const;
  bool paused() const { return paused_; }

 private:
  static constexpr size_t kBlock = 512;  // frames summed per pass of the accumulator

  struct Live {
    Slot slot;
    size_t at = 0;       // next frame to play
    bool ended = false;  // a voice that does not loop has played its last frame
  };

  std::array<Live, kSlots> live_{};
  bool paused_ = false;
  std::array<float, kBlock * kChannels> sum_{};  // the block being summed
};

}  // namespace ov
