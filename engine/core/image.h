// Decoded pictures and the port that decodes them.
//
// The engine holds pictures as plain RGBA8 pixels; decoding and encoding file formats (PNG,
// JPEG) is a platform service plugged into the World (World::setImageCodec), so that the
// engine itself needs no image library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ov {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // Decodes PNG or JPEG bytes; false with a reason in `err` (never throws, never crashes on
  // bad input).
  virtual bool decode(const std::string& bytes, Image& out, std::string& err) = 0;
  virtual bool decodeFile(const std::string& file, Image& out, std::string& err) = 0;
  virtual bool encodePNGFile(const Image& image, const std::string& file, std::string& err) = 0;
};

}  // namespace ov
