// The image codec of the desktop and headless builds: PNG and JPEG decoding (libpng and
// libjpeg themselves: png_decode.h, jpeg_decode.h) and PNG writing with SDL2_image, plugged
// into the World with World::setImageCodec.
//
// Decoding reads the picture's size from its header first and refuses pictures wider or
// taller than the limit (setMaxSide, default 8192 pixels) before any pixel memory is taken,
// so a small file claiming a huge picture cannot exhaust memory. Only PNG and JPEG bytes are
// accepted, each handed to its own decoder only; anything else, truncated or corrupt data
// included, gives false and a reason.
// A PNG's chunks are walked before decoding: each must lie wholly inside the data, IHDR
// first and IEND last, so short or lying data fails at once instead of reaching the library.
// JPEG data that ends before its last row fails (it is not padded with grey).
// Decoded pixels are RGBA8, rows top to bottom, whatever the file's own pixel format; they
// are decoded straight into the Image's buffer, the only copy (a texture then keeps it:
// Texture::fromImage takes it without a copy).
//
// Costs: a decode is the library's decode, O(w h); files are read whole into memory (at most
// 64 MB). decode may run on any thread, several at once (each call has its own reader and
// touches no SDL state); Http decodes downloads on its worker thread.
#pragma once

#include <string>

#include "engine/core/image.h"

namespace ov {

class SdlImageCodec : public ImageCodec {
 public:
  static constexpr int kDefaultMaxSide = 8192;
  static constexpr size_t kMaxFileBytes = 64u << 20;

  SdlImageCodec();

  // The largest width or height a decoded picture may have (at least 1).
  void setMaxSide(int pixels) { maxSide_ = pixels < 1 ? 1 : pixels; }
  int maxSide() const { return maxSide_; }

  bool decode(const std::string& bytes, Image& out, std::string& err) override;
  bool decodeFile(const std::string& file, Image& out, std::string& err) override;
  // Writes an RGBA picture as a PNG file; false with a reason when the image is malformed or
  // the file cannot be written.
  bool encodePNGFile(const Image& image, const std::string& file, std::string& err) override;

 private:
  int maxSide_ = kDefaultMaxSide;
};

enum class ImageFormat { Unknown, PNG, JPEG };

// The format and size a PNG or JPEG header announces, without decoding; false when the bytes
// are neither or the header is cut short. O(header), at most a scan of the JPEG markers.
bool peekImageHeader(const std::string& bytes, ImageFormat& format, int& width, int& height);

}  // namespace ov
