// RIFF WAVE reading. The file is a "RIFF" header (size, "WAVE") and a list of chunks, each an
// id, a 32-bit little-endian size and that many bytes, padded to an even length. Only "fmt "
// and "data" matter; other chunks (LIST, fact, cue ...) are skipped. Every size is checked
// against the bytes present before it is used.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"

namespace ov {

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

uint16_t le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
  int code = 0;
  int channels = 0;
  uint32_t rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

bool readFormat(const unsigned char* p, size_t size, WavFormat& f, std::string& err) {
  if (size < 16) {
    err = "fmt chunk of " + std::to_string(size) + " bytes is too short";
    return false;
  }
  f.code = le16(p);
  f.channels = le16(p + 2);
  f.rate = le32(p + 4);
  f.blockAlign = le16(p + 12);
  f.bits = le16(p + 14);
  if (f.code == kFormatExtensible) {
    // cbSize, valid bits, channel mask, then a sub-format GUID whose first two bytes are the
    // plain format code and whose other 14 are the fixed base GUID.
    static const unsigned char kBase[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    if (size < 40 || std::memcmp(p + 26, kBase, sizeof kBase) != 0) {
      err = "extensible fmt chunk without a known sub-format";
      return false;
    }
    f.code = le16(p + 24);
  }
  const bool pcm =
      f.code == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool flt = f.code == kFormatFloat && (f.bits == 32 || f.bits == 64);
  if (!pcm && !flt) {
    err = "unsupported sample format (code " + std::to_string(f.code) + ", " +
          std::to_string(f.bits) + " bits)";
    return false;
  }
  if (f.channels < 1 || f.channels > AudioClip::kMaxChannels) {
    err = std::to_string(f.channels) + " channels (only mono and stereo are played)";
    return false;
  }
  if (f.rate < 1 || f.rate > static_cast<uint32_t>(AudioClip::kMaxRate)) {
    err = "sample rate " + std::to_string(f.rate) + " out of range";
    return false;
  }
  if (f.blockAlign != f.channels * f.bits / 8) {
    err = "block align " + std::to_string(f.blockAlign) + " does not match " +
          std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
    return false;
  }
  return true;
}

int16_t fromFloat(double v) {
  if (!(v == v)) return 0;  // NaN
  v = std::clamp(v, -1.0, 1.0);
  return static_cast<int16_t>(std::lround(v * 32767.0));
}

// One sample at `p` in the file's format, as 16 bits.
int16_t sampleAt(const unsigned char* p, const WavFormat& f) {
  if (f.code == kFormatFloat) {
    if (f.bits == 32) {
      uint32_t u = le32(p);
      float v;
      std::memcpy(&v, &u, sizeof v);
      return fromFloat(v);
    }
    uint64_t u = le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return fromFloat(v);
  }
  switch (f.bits) {
    case 8:
      return static_cast<int16_t>((p[0] - 128) * 256);
    case 16:
      return static_cast<int16_t>(le16(p));
    case 24:
      return static_cast<int16_t>(p[1] | (p[2] << 8));  // the top 16 of 24 bits
    default:
      return static_cast<int16_t>(le16(p + 2));  // the top 16 of 32 bits
  }
}

std::string chunkName(const unsigned char* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
  return s;
}

}  // namespace

std::shared_ptr<AudioClip> decodeWav(std::string_view bytes, const std::string& name,
                                     std::string& err) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    err = "not a RIFF WAVE file";
    return nullptr;
  }
  const uint32_t riffSize = le32(data + 4);
  if (riffSize < 4) {
    err = "RIFF size " + std::to_string(riffSize) + " is too small";
    return nullptr;
  }
  // A RIFF size past the end is caught below, chunk by chunk; bytes after it are ignored.
  const size_t end = std::min<size_t>(size, 8 + static_cast<size_t>(riffSize));

  WavFormat format;
  bool haveFormat = false;
  const unsigned char* samples = nullptr;
  size_t sampleBytes = 0;
  for (size_t pos = 12; end - pos >= 8;) {
    const unsigned char* head = data + pos;
    const size_t body = pos + 8;
    const size_t chunk = le32(head + 4);
    if (chunk > end - body) {
      err = "truncated: chunk '" + chunkName(head) + "' declares " + std::to_string(chunk) +
            " bytes but " + std::to_string(end - body) + " follow";
      return nullptr;
    }
    if (std::memcmp(head, "fmt ", 4) == 0 && !haveFormat) {
      if (!readFormat(data + body, chunk, format, err)) return nullptr;
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0 && !samples) {
      samples = data + body;
      sampleBytes = chunk;
    }
    pos = body + chunk;
    if (chunk % 2 && pos < end) ++pos;  // the pad byte
  }
  if (!haveFormat) {
    err = "no fmt chunk";
    return nullptr;
  }
  if (!samples) {
    err = "no data chunk";
    return nullptr;
  }
  const size_t frames = sampleBytes / static_cast<size_t>(format.blockAlign);
  if (frames == 0) {
    err = "data chunk holds no sample frames";
    return nullptr;
  }
  if (frames > static_cast<size_t>(AudioClip::kMaxSeconds) * format.rate) {
    err = "longer than " + std::to_string(AudioClip::kMaxSeconds) + " seconds";
    return nullptr;
  }
  const size_t count = frames * static_cast<size_t>(format.channels);
  const size_t width = static_cast<size_t>(format.bits / 8);
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = sampleAt(samples + i * width, format);
  return std::make_shared<AudioClip>(name, format.channels, static_cast<int>(format.rate),
                                     std::move(out));
}

}  // namespace ov
