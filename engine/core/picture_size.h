// Picture headers read without decoding: a PNG's or JPEG's size, and whether the file is all
// there.
//
// Content pictures are checked with both when a scene loads and decoded only when first used
// (engine/render/texture.h); downloads are checked with pictureSize before they are decoded
// (engine/net/http.h). Nothing here allocates or throws, whatever the bytes.
#pragma once

#include <string>

namespace ov {

// The width and height in a PNG or JPEG header, without decoding; false with a reason in
// `err` when the bytes are neither or the header is cut short. O(header size).
bool pictureSize(const std::string& bytes, int& width, int& height, std::string& err);

// True when a PNG or JPEG is whole as far as can be told without decoding; false with a
// reason in `err` otherwise:
//   PNG: every chunk lies inside the data and its CRC matches, IHDR comes first, at least one
//        IDAT follows and IEND ends the chunks. Any byte cut off or changed in the file fails.
//   JPEG: the segments before the first scan lie inside the data, a frame header comes before
//         the scan, and an end-of-picture marker follows the scan. A cut-off file fails; a
//         change inside the compressed data cannot be seen without decoding.
// O(file size): one pass over a PNG (the CRCs), a walk of the segments and one backward search
// for a JPEG.
bool pictureIsWhole(const std::string& bytes, std::string& err);

}  // namespace ov
