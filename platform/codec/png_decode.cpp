/*
 * Decodes in libpng's two steps, begin for the header and finish for the pixels, with the size
 * check between them so that a mismatched picture costs no pixel buffer.
 */
#include "platform/codec/png_decode.h"

#include <png.h>

#include <cstring>

namespace ov {

bool decodePNG(const std::string& bytes, int width, int height, Image& out, std::string& err) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    err = std::string("cannot decode PNG: ") + image.message;
    return false;  // the reader is freed on failure
  }
  if (image.width != static_cast<png_uint_32>(width) ||
      image.height != static_cast<png_uint_32>(height)) {
    png_image_free(&image);
    err = "cannot decode PNG: its size differs from its header";
    return false;
  }
  // Set before PNG_IMAGE_SIZE, which computes from it: at 4 bytes a pixel, 10 x 5 gives 200.
  image.format = PNG_FORMAT_RGBA;
  // Filled locally and moved at the end, so a failure leaves out untouched.
  Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, img.rgba.data(), 0, nullptr)) {
    err = std::string("cannot decode PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  out = std::move(img);
  return true;
}

}  // namespace ov
