#include "platform/codec/sdl_image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

#include "platform/codec/jpeg_decode.h"
#include "platform/codec/png_decode.h"

namespace ov {

namespace {

uint32_t be32(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

int be16(const std::string& b, size_t at) {
  return (uint8_t(b[at]) << 8) | uint8_t(b[at + 1]);
}

int clampSide(uint32_t v) {
  return v > uint32_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                       : static_cast<int>(v);
}

bool peekPNG(const std::string& b, int& w, int& h) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
  w = clampSide(be32(b, 16));
  h = clampSide(be32(b, 20));
  return true;
}

// Walks the chunks after the signature: each must fit inside the data (length, type, data,
// CRC), IHDR first, at least one IDAT, and IEND last. The PNG library reads a chunk's length
// as given and, fed short data, may loop on reads that return nothing; so only data whose
// every chunk is there reaches it. Empty when fine, else the reason. O(number of chunks).
std::string checkPNGChunks(const std::string& b) {
  size_t at = 8;
  bool first = true, data = false;
  while (true) {
    if (b.size() - at < 12) return "PNG data ends inside a chunk";
    const uint32_t length = be32(b, at);
    if (length > 0x7FFFFFFFu) return "PNG chunk length over 2^31";
    if (b.size() - at - 12 < length) return "PNG chunk runs past the end of the data";
    const std::string type = b.substr(at + 4, 4);
    for (char c : type)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        return "PNG chunk type is not letters";
    if (first && (type != "IHDR" || length != 13)) return "PNG does not start with IHDR";
    first = false;
    if (type == "IDAT") data = true;
    at += 12 + static_cast<size_t>(length);
    if (type == "IEND") return data ? "" : "PNG has no image data";
  }
}

bool isFrameMarker(int m) {
  // SOF0..SOF15, leaving out DHT (C4), JPG (C8) and DAC (CC).
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool peekJPEG(const std::string& b, int& w, int& h) {
  size_t at = 2;  // after SOI
  while (at + 1 < b.size()) {
    if (uint8_t(b[at]) != 0xFF) return false;
    const int m = uint8_t(b[at + 1]);
    if (m == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    if (m == 0xD9 || m == 0xDA) return false;  // end of image or scan before any frame header
    if (at + 4 > b.size()) return false;
    const int len = be16(b, at + 2);
    if (len < 2) return false;
    if (isFrameMarker(m)) {
      if (at + 9 > b.size()) return false;
      h = be16(b, at + 5);
      w = be16(b, at + 7);
      return true;
    }
    at += 2 + static_cast<size_t>(len);
  }
  return false;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown error";
}

}  // namespace

bool peekImageHeader(const std::string& bytes, ImageFormat& format, int& width, int& height) {
  static const unsigned char kPNG[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  format = ImageFormat::Unknown;
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPNG, 8) == 0) {
    format = ImageFormat::PNG;
    return peekPNG(bytes, width, height);
  }
  if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8 &&
      uint8_t(bytes[2]) == 0xFF) {
    format = ImageFormat::JPEG;
    return peekJPEG(bytes, width, height);
  }
  return false;
}

SdlImageCodec::SdlImageCodec() {
  // Loads the PNG and JPEG back ends once; SDL2_image keeps them for the process.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

bool SdlImageCodec::decode(const std::string& bytes, Image& out, std::string& err) {
  ImageFormat format;
  int w = 0, h = 0;
  if (!peekImageHeader(bytes, format, w, h)) {
    err = format == ImageFormat::Unknown ? "not a PNG or JPEG picture"
                                         : "picture header is cut short or corrupt";
    return false;
  }
  if (w < 1 || h < 1) {
    err = "picture has no pixels (" + std::to_string(w) + " x " + std::to_string(h) + ")";
    return false;
  }
  if (w > maxSide_ || h > maxSide_) {
    err = "picture of " + std::to_string(w) + " x " + std::to_string(h) +
          " pixels is larger than the limit of " + std::to_string(maxSide_) + " a side";
    return false;
  }
  if (bytes.size() > kMaxFileBytes) {
    err = "picture data of " + std::to_string(bytes.size()) + " bytes is too large";
    return false;
  }
  if (format == ImageFormat::PNG) {
    if (std::string why = checkPNGChunks(bytes); !why.empty()) {
      err = "cannot decode PNG: " + why;
      return false;
    }
  }
  // The format's own decoder only, into the buffer that will be kept: no SDL surface and no
  // second copy of the pixels (and no SDL error state left on the decoding thread).
  return format == ImageFormat::PNG ? decodePNG(bytes, w, h, out, err)
                                    : decodeJPEG(bytes, w, h, out, err);
}

bool SdlImageCodec::decodeFile(const std::string& file, Image& out, std::string& err) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    err = "cannot open '" + file + "'";
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<unsigned long long>(size) > kMaxFileBytes) {
    err = "'" + file + "' is too large to be a picture";
    return false;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    err = "cannot read '" + file + "'";
    return false;
  }
  if (!decode(bytes, out, err)) {
    err = "'" + file + "': " + err;
    return false;
  }
  return true;
}

bool SdlImageCodec::encodePNGFile(const Image& image, const std::string& file, std::string& err) {
  if (image.width < 1 || image.height < 1 || image.width > 65535 || image.height > 65535 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    err = "cannot write '" + file + "': the image's pixels do not match its size";
    return false;
  }
  // SDL only reads the pixels when saving; the surface wraps them without a copy.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                  image.width, image.height, 32, image.width * 4,
                                                  SDL_PIXELFORMAT_RGBA32));
  if (!s) {
    err = "cannot write '" + file + "': " + sdlError();
    return false;
  }
  if (IMG_SavePNG(s.get(), file.c_str()) != 0) {
    err = "cannot write '" + file + "': " + sdlError();
    return false;
  }
  return true;
}

}  // namespace ov
