// JPEG bytes decoded with libjpeg(-turbo) straight into the RGBA buffer the caller keeps: the
// library writes each row in place as RGBA (CMYK pictures are turned into RGB in the same
// rows), so the pixels exist once. Progressive pictures also need the library's coefficient
// memory while they decode (about 1.5 to 3 bytes a pixel): it is capped at
// kMaxJpegWorkingBytes, and a picture that needs more fails. No SDL and no per-thread state:
// any thread, several at once.
//
// A picture whose data ends before its last row (the library's "premature end" warnings: a
// small file claiming a large picture, a cut download) fails instead of coming out padded
// with grey. The caller has checked the header (peekImageHeader); decodeJPEG checks again
// that the picture is `width` x `height`.
// Costs: O(w h) time; `out` grows to w h 4 bytes.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/image.h"

namespace ov {

inline constexpr size_t kMaxJpegWorkingBytes = size_t(16) << 20;

// False when this build has no JPEG library (the browser build).
bool jpegSupported();
bool decodeJPEG(const std::string& bytes, int width, int height, Image& out, std::string& err);

}  // namespace ov
