/*
 * Reads just enough of a PNG or JPEG to tell its size, and walks its structure to tell whether the
 * file was cut off. The leading bytes choose the format, then a walker for that format steps from
 * chunk to chunk or segment to segment by the lengths stored in the data. Those lengths may be
 * wrong, so they are checked against the bytes left before anything behind them is read. The
 * completeness check runs the size check first and relies on what it has established.
 */
#include "engine/core/picture_size.h"

#include <array>
#include <cstdint>
#include <limits>

namespace ov {

namespace {

// Big-endian read; the caller makes sure that i + 3 is inside the data. The cast to uint8_t comes
// first because a plain char may be signed, and a byte such as 0xFF would then spread ones over
// the higher bits.
uint32_t be32(const std::string& b, size_t i) {
  return (uint32_t(uint8_t(b[i])) << 24) | (uint32_t(uint8_t(b[i + 1])) << 16) |
         (uint32_t(uint8_t(b[i + 2])) << 8) | uint32_t(uint8_t(b[i + 3]));
}

uint32_t be16(const std::string& b, size_t i) {
  return (uint32_t(uint8_t(b[i])) << 8) | uint32_t(uint8_t(b[i + 1]));
}

bool pngSize(const std::string& b, int& w, int& h, std::string& err) {
  // Signature (8), then the IHDR chunk: length (4), "IHDR", width (4), height (4).
  if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) {
    err = "PNG header cut short";
    return false;
  }
  uint32_t pw = be32(b, 16), ph = be32(b, 20);
  constexpr uint32_t kMax = std::numeric_limits<int>::max();
  // The sizes are unsigned 32-bit in the file but returned as int; a larger value would turn
  // negative in the casts below.
  if (pw > kMax || ph > kMax) {
    err = "PNG size out of range";
    return false;
  }
  w = int(pw);
  h = int(ph);
  return true;
}

// Start-of-frame markers carry the size; C4 (Huffman tables), C8 and CC do not.
bool isStartOfFrame(uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool jpegSize(const std::string& b, int& w, int& h, std::string& err) {
  // Skips the two-byte start marker FF D8 that pictureSize has matched.
  size_t i = 2;
  while (i < b.size()) {
    if (uint8_t(b[i]) != 0xFF) {
      err = "JPEG segment without a marker";
      return false;
    }
    while (i < b.size() && uint8_t(b[i]) == 0xFF) ++i;  // fill bytes
    if (i >= b.size()) break;
    uint8_t marker = uint8_t(b[i++]);
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    // The end marker or the start of a scan: a frame header must come before either, so there is
    // no size to find.
    if (marker == 0xD9 || marker == 0xDA) {
      err = "JPEG without a frame header";
      return false;
    }
    if (i + 2 > b.size()) break;
    size_t len = be16(b, i);
    // The length counts its own two bytes, so less than 2 is impossible, and a length of 0 would
    // keep the walk from moving past this field.
    if (len < 2) {
      err = "JPEG segment of bad length";
      return false;
    }
    if (isStartOfFrame(marker)) {
      if (i + 7 > b.size()) break;  // length (2), precision (1), height (2), width (2)
      h = int(be16(b, i + 3));
      w = int(be16(b, i + 5));
      return true;
    }
    i += len;
  }
  err = "JPEG header cut short";
  return false;
}

// The CRC-32 of PNG chunks (polynomial 0xEDB88320, reflected), a byte at a time.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> t{};
  // Each entry is the effect of one byte value on the remainder, worked out bit by bit at compile
  // time so that crc32 needs one lookup a byte.
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}();

// The caller guarantees that from + count lies inside the data.
uint32_t crc32(const std::string& b, size_t from, size_t count) {
  uint32_t c = 0xFFFFFFFFu;
  const char* p = b.data() + from;
  for (size_t i = 0; i < count; ++i) c = kCrcTable[(c ^ uint8_t(p[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool pngIsWhole(const std::string& b, std::string& err) {
  size_t at = 8;  // after the signature
  bool first = true, data = false;
  // At the top of each round `at` is no larger than the file size, so the subtraction below cannot
  // wrap: pictureSize has asked for 24 bytes, and a chunk is stepped over only once it is known to
  // fit.
  while (true) {
    // Length (4), type (4), data (length), CRC (4).
    if (b.size() - at < 12) {
      err = "PNG cut short inside a chunk";
      return false;
    }
    const uint32_t length = be32(b, at);
    // Compared by subtraction, so that a huge length cannot overflow a sum. In a 40-byte file with
    // the chunk at 8, 20 bytes remain for data and a length of 21 fails.
    if (length > 0x7FFFFFFFu || b.size() - at - 12 < length) {
      err = "PNG chunk runs past the end of the file";
      return false;
    }
    for (size_t i = at + 4; i < at + 8; ++i) {
      const char c = b[i];
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
        err = "PNG chunk type is not four letters";
        return false;
      }
    }
    const bool ihdr = b.compare(at + 4, 4, "IHDR") == 0;
    // Catches both a first chunk that is not IHDR and a later one that is.
    if (first != ihdr || (ihdr && length != 13)) {
      err = "PNG does not start with one IHDR chunk";
      return false;
    }
    // The CRC covers the type and the data but not the length field, and is stored right after the
    // data.
    if (crc32(b, at + 4, 4 + size_t(length)) != be32(b, at + 8 + length)) {
      err = "PNG chunk " + b.substr(at + 4, 4) + " fails its CRC (the file is damaged)";
      return false;
    }
    first = false;
    data = data || b.compare(at + 4, 4, "IDAT") == 0;
    const bool end = b.compare(at + 4, 4, "IEND") == 0;
    at += 12 + size_t(length);
    if (end) {
      if (!data) err = "PNG has no image data";
      return data;
    }
  }
}

bool jpegIsWhole(const std::string& b, std::string& err) {
  size_t i = 2;
  bool frame = false;
  while (i < b.size()) {
    if (uint8_t(b[i]) != 0xFF) {
      err = "JPEG segment without a marker";
      return false;
    }
    while (i < b.size() && uint8_t(b[i]) == 0xFF) ++i;  // fill bytes
    if (i >= b.size()) break;
    const uint8_t marker = uint8_t(b[i++]);
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9) break;                                           // the end before any scan
    if (i + 2 > b.size()) break;
    const size_t len = be16(b, i);
    // Stricter than jpegSize: the whole segment must be there, not just its length field.
    if (len < 2 || i + len > b.size()) break;
    frame = frame || isStartOfFrame(marker);
    if (marker == 0xDA) {
      if (!frame) {
        err = "JPEG scan before its frame header";
        return false;
      }
      // Compressed data never holds FF D9 (a data byte FF is followed by 00 or a restart
      // marker), so the last one in the file ends the picture; whatever follows it is ignored.
      const size_t end = b.rfind("\xFF\xD9");
      // An end marker found before the scan data, such as one inside an earlier segment, does not
      // count.
      if (end == std::string::npos || end < i + len) {
        err = "JPEG cut short: no end marker after the scan";
        return false;
      }
      return true;
    }
    i += len;
  }
  err = "JPEG cut short before its scan";
  return false;
}

}  // namespace

bool pictureSize(const std::string& bytes, int& width, int& height, std::string& err) {
  static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() >= 8 && bytes.compare(0, 8, kPng, 8) == 0)
    return pngSize(bytes, width, height, err);
  if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8)
    return jpegSize(bytes, width, height, err);
  err = "not a PNG or JPEG picture";
  return false;
}

bool pictureIsWhole(const std::string& bytes, std::string& err) {
  int w = 0, h = 0;
  if (!pictureSize(bytes, w, h, err)) return false;
  // pictureSize has accepted the bytes, so the first one is enough to tell the formats apart.
  return uint8_t(bytes[0]) == 0x89 ? pngIsWhole(bytes, err) : jpegIsWhole(bytes, err);
}

}  // namespace ov
