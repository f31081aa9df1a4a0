/*
 * Reads the pixel size of a PNG or JPEG from its leading bytes, without decoding the picture.
 * pictureSize picks a parser by signature: pngSize reads fixed offsets, while jpegSize walks the
 * segments up to the first frame header. Width and height are written only on success, and err
 * only on failure.
 */
#include <cstdint>
#include <limits>

#include "engine/net/http.h"

namespace ov {

namespace {

// The cast to uint8_t comes first because a signed char of 0x80 or more would sign-extend and fill
// the upper bits. The caller checks that i + 3 is inside the string.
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
  // A larger value would turn negative as an int, so it is refused before the casts below.
  constexpr uint32_t kMax = std::numeric_limits<int>::max();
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
  // Starts just past the two-byte FF D8 that pictureSize has matched.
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
    if (marker == 0xD9 || marker == 0xDA) {
      err = "JPEG without a frame header";
      return false;
    }
    if (i + 2 > b.size()) break;
    // The length counts its own two bytes, so less than 2 is invalid, and adding it to i lands on
    // the next marker: a length of 16 read at i = 4 leads to 20.
    size_t len = be16(b, i);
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

}  // namespace ov
