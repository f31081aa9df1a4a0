// MaskCanvas: a picture changed by rectangular brush stamps, with the number of its fully
// coloured pixels kept up to date by every write, so that reading the coverage costs nothing
// and a stamp costs its brush, never the picture.
//
// A pixel is fully coloured when its red, green, blue and alpha are all above 0 (with 8-bit
// channels: none of the four bytes is 0). A write changes the count only by the difference
// between the pixel's state before and after it, so coloured() always equals
// countFullyColoured(texture()) as long as the canvas is the only writer of its picture;
// recount() resynchronises after a foreign write.
//
// Coordinates are the texture's (texture.h): column x, row y, origin at the lower-left.
// Brush rectangles are clipped to the picture first: nothing is ever written outside it, and
// a source picture of another size is read clamped to its edges (Texture::getPixel). Inside
// a stamp, columns are the outer loop and rows the inner loop.
//
// Writes go through Texture::setPixel, so they join the texture's pending rectangle; the
// caller's Texture::apply() then marks just the stamped rectangle for upload. A pixel a stamp
// would not change (already transparent for a wipe, already the source's bytes for a paint)
// is not written, so repainting painted ground uploads nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/texture.h"

namespace ov {

class MaskCanvas {
 public:
  MaskCanvas() = default;
  // Takes the picture and counts it once. O(w h).
  explicit MaskCanvas(std::shared_ptr<Texture> picture);

  // Whether the RGBA bytes at `p` are a fully coloured pixel (texture.h). O(1).
  static bool fullyColoured(const uint8_t* p) { return ov::fullyColoured(p); }
  // The full recount: every pixel of `t` read (texture.h). O(w h).
  static int countFullyColoured(const Texture& t) { return ov::countFullyColoured(t); }

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Fully coloured pixels now. O(1).
  int coloured() const { return coloured_; }
  // Counts the picture again (after a write that did not go through the canvas). O(w h).
  void recount();

  // Copies every pixel of `brush` (all four channels) from the same place of `source`.
  // O(brush area).
  void draw(const PixelRect& brush, const Texture& source);
  // Sets the alpha of every pixel of `brush` to 0, keeping red, green and blue. O(brush area).
  void clear(const PixelRect& brush);
  // The same over the whole picture: afterwards coloured() is 0. O(w h).
  void clearAll();

 private:
  // The RGBA bytes of pixel (x, y), inside the picture.
  static const uint8_t* bytesOf(const Texture& t, int x, int y);
  const uint8_t* bytes(int x, int y) const;

  std::shared_ptr<Texture> texture_;  // the picture changed in place
  int coloured_ = 0;                  // fully coloured pixels of texture_
};

}  // namespace ov
