#include "platform/codec/jpeg_decode.h"

#ifdef OVELSPIRE_HAS_LIBJPEG

#include <csetjmp>
#include <cstdio>
// clang-format off: jpeglib.h needs <cstdio> before it
#include <jerror.h>
#include <jpeglib.h>
// clang-format on

namespace ov {

namespace {

// The library's errors come back here with longjmp; nothing in decodeInto that is made after
// its setjmp has a destructor, so jumping back skips none.
struct ErrorTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr c) {
  auto* trap = reinterpret_cast<ErrorTrap*>(c->err);
  (*c->err->format_message)(c, trap->message);
  std::longjmp(trap->back, 1);
}

void onMessage(j_common_ptr c, int level) {
  if (level >= 0) return;  // trace messages
  // Data that ends before the picture does: the library would go on and pad with grey.
  if (c->err->msg_code == JWRN_JPEG_EOF || c->err->msg_code == JWRN_HIT_MARKER) onError(c);
  ++c->err->num_warnings;
}

// CMYK (Adobe's files store it inverted) to RGB, in place; alpha opaque.
void cmykRowToRGBA(uint8_t* p, unsigned width, bool inverted) {
  for (unsigned x = 0; x < width; ++x, p += 4) {
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    p[0] = static_cast<uint8_t>(c * k / 255);
    p[1] = static_cast<uint8_t>(m * k / 255);
    p[2] = static_cast<uint8_t>(y * k / 255);
    p[3] = 255;
  }
}

// Decodes into `pixels`, already w h 4 bytes; false with the library's reason in `trap`.
bool decodeInto(const std::string& bytes, unsigned w, unsigned h, uint8_t* pixels, ErrorTrap& trap,
                const char*& why) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = onError;
  trap.mgr.emit_message = onMessage;
  trap.message[0] = '\0';
  why = nullptr;
  if (setjmp(trap.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = static_cast<long>(kMaxJpegWorkingBytes);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    why = "no picture in the data";
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (info.image_width != w || info.image_height != h) {
    why = "its size differs from its header";
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  if (info.output_width != w || info.output_height != h || info.output_components != 4) {
    why = "its decoded size or layout differs from its header";
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool inverted = info.saw_Adobe_marker;
  while (info.output_scanline < h) {
    uint8_t* row = pixels + static_cast<size_t>(info.output_scanline) * w * 4;
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) {
      why = "its data ends before its last row";
      jpeg_destroy_decompress(&info);
      return false;
    }
    if (cmyk) cmykRowToRGBA(row, w, inverted);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool jpegSupported() {
  return true;
}

bool decodeJPEG(const std::string& bytes, int width, int height, Image& out, std::string& err) {
  Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  ErrorTrap trap;
  const char* why = nullptr;
  if (!decodeInto(bytes, static_cast<unsigned>(width), static_cast<unsigned>(height),
                  img.rgba.data(), trap, why)) {
    err = std::string("cannot decode JPEG: ") + (why ? why : trap.message);
    return false;
  }
  out = std::move(img);
  return true;
}

}  // namespace ov

#else

namespace ov {

bool jpegSupported() {
  return false;
}

bool decodeJPEG(const std::string&, int, int, Image&, std::string& err) {
  err = "cannot decode JPEG: this build has no JPEG decoder";
  return false;
}

}  // namespace ov

#endif
