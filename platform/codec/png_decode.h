// PNG bytes decoded with libpng straight into the RGBA buffer the caller keeps: one copy of
// the pixels, no other picture-sized buffer on the way (libpng's simplified reader, one row of
// its own at a time). Palettes, grey, 16-bit channels and transparency chunks all come out as
// RGBA8, rows top to bottom. No SDL and no per-thread state: any thread, several at once.
//
// The caller has checked the header (peekImageHeader) and the chunks; decodePNG checks again
// that the picture is `width` x `height` and fails with libpng's reason otherwise.
// Costs: O(w h) time; `out` grows to w h 4 bytes.
#pragma once

#include <string>

#include "engine/core/image.h"

namespace ov {

bool decodePNG(const std::string& bytes, int width, int height, Image& out, std::string& err);

}  // namespace ov
