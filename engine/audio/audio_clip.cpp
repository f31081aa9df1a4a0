/*
 * Loads a sound file into memory and chooses its decoder by the first four bytes. loadAudioClip
 * checks the size before reading, and puts the path in front of the decoder's reason on failure.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ov {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, kMaxChannels)),
      rate_(std::max(sampleRate, 1)),
      samples_(std::move(samples)) {
  // Uses the clamped channels_, which is at least 1, so the remainder is defined. Five stereo
  // samples are cut to four.
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> decodeAudio(std::string_view bytes, const std::string& name,
                                       std::string& err) {
  // substr shortens instead of throwing when there are fewer than four bytes, so tiny or empty
  // input reaches the refusal below.
  if (bytes.substr(0, 4) == "RIFF") return decodeWav(bytes, name, err);
  if (bytes.substr(0, 4) == "OggS") return decodeOggVorbis(bytes, name, err);
  err = "not a WAV or Ogg Vorbis file";
  return nullptr;
}

std::shared_ptr<AudioClip> loadAudioClip(const std::string& file, std::string& err) {
  constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    err = file + ": cannot read: " + ec.message();
    return nullptr;
  }
  if (size > kMaxFileBytes) {
    err = file + ": " + std::to_string(size) + " bytes, more than a sound may have";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has failbit without eofbit and is caught here.
  if (!in.good() && !in.eof()) {
    err = file + ": cannot read";
    return nullptr;
  }
  auto clip = decodeAudio(bytes, std::filesystem::path(file).stem().string(), err);
  if (!clip) err = file + ": " + err;
  return clip;
}

}  // namespace ov
