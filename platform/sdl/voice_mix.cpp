/*
 * take() merges a new table into the live voices, and mix() adds them up in float blocks and
 * advances their positions. Both touch the same state without a lock, so the caller must keep them
 * from overlapping.
 */
#include "platform/sdl/voice_mix.h"

#include <algorithm>
#include <cmath>

namespace ov {

bool VoiceMix::sounding(size_t slot) const {
  const Live& l = live_[slot];
  return l.slot.pcm && l.slot.frames > 0 && !l.ended;
}

void VoiceMix::take(const Table& table, bool paused) {
  paused_ = paused;
  for (size_t i = 0; i < kSlots; ++i) {
    const Slot& s = table[i];
    Live& l = live_[i];
    if (s.id != l.slot.id || s.pcm != l.slot.pcm) {
      l.slot = s;
      l.at = s.start;
      // A start at or past the end counts as ended even for a looping voice, which keeps `at`
      // below `frames` for the subtraction in mix().
      l.ended = s.start >= s.frames;
    } else {
      l.slot.gain = s.gain;
      l.slot.loop = s.loop;
    }
  }
}

void VoiceMix::mix(int16_t* out, size_t frames) {
  if (paused_) {
    std::fill(out, out + frames * kChannels, int16_t{0});
    return;
  }
  while (frames > 0) {
    const size_t n = std::min(frames, kBlock);
    float* sum = sum_.data();
    std::fill(sum, sum + n * kChannels, 0.0f);
    for (size_t i = 0; i < kSlots; ++i) {
      if (!sounding(i)) continue;
      Live& l = live_[i];
      const float gain = std::clamp(l.slot.gain, 0.0f, 1.0f);
      size_t done = 0;
      while (done < n && !l.ended) {
        // With 1000 frames, at = 900 and n = 512, a looping voice adds 100 frames, wraps to 0 and
        // adds the other 412.
        const size_t run = std::min(n - done, l.slot.frames - l.at);
        const int16_t* in = l.slot.pcm + l.at * kChannels;
        float* to = sum + done * kChannels;
        for (size_t k = 0; k < run * kChannels; ++k) to[k] += gain * static_cast<float>(in[k]);
        done += run;
        l.at += run;
        if (l.at >= l.slot.frames) {
          if (l.slot.loop) {
            l.at = 0;
          } else {
            l.ended = true;
          }
        }
      }
    }
    for (size_t k = 0; k < n * kChannels; ++k)
      out[k] = static_cast<int16_t>(std::lrint(std::clamp(sum[k], -32768.0f, 32767.0f)));
    out += n * kChannels;
    frames -= n;
  }
}

}  // namespace ov
