// Ogg Vorbis decoding with libvorbisfile, reading from memory through its callbacks so that
// the same bytes decode the same way headless and on the desktop.
#define OV_EXCLUDE_STATIC_CALLBACKS  // vorbisfile.h's unused static callback tables
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/audio_clip.h"

namespace ov {

namespace {

// Read cursor over the caller's bytes, which it does not own. pos stays within 0..size;
// readMemory's subtraction relies on that.
struct MemoryFile {
  const char* data;
  size_t size;
  size_t pos;
};

// Works like fread and counts whole items, not bytes. With 100 bytes left, size 1 and count 8192,
// it copies 100 and returns 100; at the end it returns 0, which the decoder takes as end of data.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (f->size - f->pos) / size);
  std::memcpy(out, f->data + f->pos, n * size);
  f->pos += n * size;
  return n;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  const ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                                : static_cast<ogg_int64_t>(f->size);
  const ogg_int64_t to = base + offset;
  // Landing exactly on size is allowed, since the decoder seeks to the end to learn the length: in
  // a 100-byte file, offset 0 from SEEK_END gives 100 and offset 1 is refused.
  if (to < 0 || to > static_cast<ogg_int64_t>(f->size)) return -1;
  f->pos = static_cast<size_t>(to);
  return 0;
}

long tellMemory(void* source) {
  return static_cast<long>(static_cast<MemoryFile*>(source)->pos);
}

std::string openError(int code) {
  switch (code) {
    case OV_EREAD:
      return "Ogg: read error";
    case OV_ENOTVORBIS:
      return "Ogg file without a Vorbis stream";
    case OV_EVERSION:
      return "Vorbis version not supported";
    case OV_EBADHEADER:
      return "invalid Vorbis header";
    default:
      return "invalid Ogg Vorbis stream (error " + std::to_string(code) + ")";
  }
}

// Closes the decoder on every way out.
struct VorbisFile {
  OggVorbis_File vf;
  // Set only after a successful open, because a failed ov_open_callbacks leaves nothing for
  // ov_clear to release.
  bool open = false;
  ~VorbisFile() {
    if (open) ov_clear(&vf);
  }
};

}  // namespace

std::shared_ptr<AudioClip> decodeOggVorbis(std::string_view bytes, const std::string& name,
                                           std::string& err) {
  // Declared before v and so destroyed after it: the decoder points at this cursor until ov_clear
  // has run.
  MemoryFile file{bytes.data(), bytes.size(), 0};
  // The null close callback leaves the bytes with the caller.
  ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  VorbisFile v;
  if (int rc = ov_open_callbacks(&file, &v.vf, nullptr, 0, callbacks); rc < 0) {
    err = openError(rc);
    return nullptr;
  }
  v.open = true;
  const vorbis_info* info = ov_info(&v.vf, -1);
  if (!info) {
    err = "Ogg Vorbis stream without format information";
    return nullptr;
  }
  const int channels = info->channels;
  const long rate = info->rate;
  if (channels < 1 || channels > AudioClip::kMaxChannels) {
    err = std::to_string(channels) + " channels (only mono and stereo are played)";
    return nullptr;
  }
  if (rate < 1 || rate > AudioClip::kMaxRate) {
    err = "sample rate " + std::to_string(rate) + " out of range";
    return nullptr;
  }
  // Counts samples over all channels: at 44100 Hz stereo, each second allows 88200.
  const size_t maxSamples = static_cast<size_t>(AudioClip::kMaxSeconds) * rate * channels;

  std::vector<int16_t> samples;
  char buffer[8192];
  int link = -1;
  for (;;) {
    int section = 0;
    // Little-endian signed 16-bit words, the byte order of every platform the game runs on.
    const long n = ov_read(&v.vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (n < 0) {
      err = "corrupt Ogg Vorbis data (error " + std::to_string(n) + ")";
      return nullptr;
    }
    // link starts at -1, so the first block is checked too, and later ones only when ov_read
    // enters another logical stream. The clip has one rate and channel count for all its samples.
    if (section != link) {
      const vorbis_info* li = ov_info(&v.vf, section);
      if (!li || li->channels != channels || li->rate != rate) {
        err = "chained Ogg Vorbis streams of different formats";
        return nullptr;
      }
      link = section;
    }
    // Two bytes per sample, channels interleaved: a full 8192-byte buffer is 4096 samples, or 2048
    // stereo frames.
    const size_t count = static_cast<size_t>(n) / 2;
    if (samples.size() + count > maxSamples) {
      err = "longer than " + std::to_string(AudioClip::kMaxSeconds) + " seconds";
      return nullptr;
    }
    const size_t at = samples.size();
    samples.resize(at + count);
    std::memcpy(samples.data() + at, buffer, count * 2);
  }
  // Fewer samples than one frame (two for stereo) count as an empty stream.
  if (samples.size() < static_cast<size_t>(channels)) {
    err = "Ogg Vorbis stream holds no samples";
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, channels, static_cast<int>(rate), std::move(samples));
}

}  // namespace ov
