// Fuzzes the picture decoder and the header reader used before downloads are decoded.
#include <cstdlib>

#include "engine/net/http.h"
#include "platform/codec/sdl_image_codec.h"

namespace {
ov::SdlImageCodec* codec = nullptr;
}

// The decoders (libpng, libjpeg) keep nothing between calls: no warm-up is needed before the
// leak checks of the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  codec = new ov::SdlImageCodec;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  int w = 0, h = 0;
  std::string err;
  pictureSize(bytes, w, h, err);
  codec->setMaxSide(1024);
  Image out;
  if (codec->decode(bytes, out, err) &&
      out.rgba.size() != static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4)
    std::abort();
  return 0;
}
