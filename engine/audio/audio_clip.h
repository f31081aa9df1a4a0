// Sound clips: decoded once into memory and shared by every source that plays them.
//
// A clip holds 16-bit signed samples, interleaved (left, right for stereo), with its channel
// count (1 or 2) and sample rate. Sixteen bits is what the output device plays; wider or
// float input is rounded to it on load, which halves the memory of a float clip.
//
// Files are recognised by their first bytes, not their extension:
//   "RIFF....WAVE"  WAV: integer PCM of 8, 16, 24 or 32 bits, IEEE float of 32 or 64 bits,
//                   plain or WAVE_FORMAT_EXTENSIBLE, mono or stereo, any rate up to 384 kHz
//   "OggS"          Ogg Vorbis (libvorbisfile), mono or stereo, every link of one format
// A clip is at most kMaxSeconds long. A broken or unsupported file is refused with a reason;
// decoding never throws and never reads outside its input.
//
// As an asset (AssetTraits<AudioClip>, type name "sound") a clip is read from a file under a
// content root and cached by path; scene files name it by that path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"

namespace ov {

class AudioClip {
 public:
  static constexpr int kMaxChannels = 2;
  static constexpr int kMaxRate = 384000;
  static constexpr int kMaxSeconds = 600;

  // `samples` holds whole frames of `channels` samples each (a trailing partial frame is
  // dropped). Channels are clamped to 1..kMaxChannels and the rate to at least 1.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);

  // The file name without folder and extension ("click" for "sounds/click.wav"); the name
  // the scenario runner and log lines use.
  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return rate_; }
  // Sample frames (one sample per channel each).
  size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
  // Interleaved samples, frames() * channels() of them.
  const std::vector<int16_t>& samples() const { return samples_; }
  // Seconds of sound: frames() / sampleRate().
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const { return static_cast<double>(frames()) / rate_; }

 private:
  std::string name_;
  int channels_;
  int rate_;
  std::vector<int16_t> samples_;
};

// Decoders of whole files held in memory. Each returns nullptr with a reason in `err` when
// the bytes are not a clip it can read. `name` becomes the clip's name. Cost: one pass over
// the bytes; the clip's memory is 2 bytes per sample.
std::shared_ptr<AudioClip> decodeWav(std::string_view bytes, const std::string& name,
                                     std::string& err);
std::shared_ptr<AudioClip> decodeOggVorbis(std::string_view bytes, const std::string& name,
                                           std::string& err);
// Picks the decoder by the first bytes (RIFF or OggS).
std::shared_ptr<AudioClip> decodeAudio(std::string_view bytes, const std::string& name,
                                       std::string& err);
// Reads and decodes a file; the clip is named after the file. Files over 64 MB are refused.
std::shared_ptr<AudioClip> loadAudioClip(const std::string& file, std::string& err);

template <>
struct AssetTraits<AudioClip> {
  static const char* name() { return "sound"; }
  static std::shared_ptr<AudioClip> load(World&, const std::string& file, std::string& err) {
    return loadAudioClip(file, err);
  }
};

}  // namespace ov
