#include "game/face_mask/mask_canvas.h"

#include <cstring>

namespace ov {

MaskCanvas::MaskCanvas(std::shared_ptr<Texture> picture) : texture_(std::move(picture)) {
  recount();
}

void MaskCanvas::recount() {
  coloured_ = texture_ ? countFullyColoured(*texture_) : 0;
}

const uint8_t* MaskCanvas::bytesOf(const Texture& t, int x, int y) {
  // Rows are stored top to bottom (texture.h).
  const size_t row = static_cast<size_t>(t.height() - 1 - y);
  return &t.rgba()[(row * t.width() + x) * 4];
}

const uint8_t* MaskCanvas::bytes(int x, int y) const {
  return bytesOf(*texture_, x, y);
}

void MaskCanvas::draw(const PixelRect& brush, const Texture& source) {
  if (!texture_) return;
  const PixelRect r = brush.clipped(texture_->bounds());
  Texture& t = *texture_;
  const bool sameSize = source.width() == t.width() && source.height() == t.height();
  for (int x = r.x; x < r.x + r.w; ++x) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const uint8_t* p = bytes(x, y);
      // A pixel that already holds the source's bytes is left alone: the same picture, and a
      // smaller rectangle to upload when a brush goes over painted ground again.
      if (sameSize && std::memcmp(p, bytesOf(source, x, y), 4) == 0) continue;
      const int before = fullyColoured(p) ? 1 : 0;
      t.setPixel(x, y, source.getPixel(x, y));
      coloured_ += (fullyColoured(p) ? 1 : 0) - before;
    }
  }
}

void MaskCanvas::clear(const PixelRect& brush) {
  if (!texture_) return;
  const PixelRect r = brush.clipped(texture_->bounds());
  Texture& t = *texture_;
  for (int x = r.x; x < r.x + r.w; ++x) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const uint8_t* p = bytes(x, y);
      if (p[3] == 0) continue;  // already transparent: the write would change nothing
      coloured_ -= fullyColoured(p) ? 1 : 0;
      Color c = t.getPixel(x, y);
      c.a = 0;
      t.setPixel(x, y, c);
    }
  }
}

void MaskCanvas::clearAll() {
  if (!texture_) return;
  std::vector<Color> px = texture_->getPixels();
  for (Color& c : px) c.a = 0;
  texture_->setPixels(px);
  coloured_ = 0;
}

}  // namespace ov
