#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/world.h"

namespace ov {

namespace {

uint8_t toByte(float c) {
  if (!(c > 0)) return 0;  // also NaN
  if (c >= 1) return 255;
  return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

// byte / 255 for every byte, so that reading a channel costs one load.
struct ByteFloats {
  float v[256];
  constexpr ByteFloats() : v() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
  }
};
constexpr ByteFloats kByteFloats;

Color toColor(const uint8_t* p) {
  return {kByteFloats.v[p[0]], kByteFloats.v[p[1]], kByteFloats.v[p[2]], kByteFloats.v[p[3]]};
}

bool validSide(int s) {
  return s >= 1 && s <= Texture::kMaxSide;
}

}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
  if (o.empty()) return *this;
  if (empty()) return o;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::clipped(const PixelRect& o) const {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Texture::Texture(int w, int h)
    : width_(w), height_(h), rgba_(static_cast<size_t>(w) * h * 4, 0), dirty_{0, 0, w, h} {}

std::shared_ptr<Texture> Texture::create(int w, int h) {
  if (!validSide(w) || !validSide(h)) return nullptr;
  return std::shared_ptr<Texture>(new Texture(w, h));
}

std::shared_ptr<Texture> Texture::fromImage(Image image) {
  if (!validSide(image.width) || !validSide(image.height)) return nullptr;
  if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return nullptr;
  auto t = std::shared_ptr<Texture>(new Texture(image.width, image.height));
  t->rgba_ = std::move(image.rgba);
  return t;
}

std::shared_ptr<Texture> Texture::clone() const {
  auto t = std::shared_ptr<Texture>(new Texture(*this));
  t->revision_ = 1;
  t->dirty_ = bounds();
  t->pendingMaxX_ = t->pendingMaxY_ = -1;
  t->pendingMinX_ = t->pendingMinY_ = 0;
  return t;
}

Color Texture::getPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return toColor(&rgba_[offset(x, y)]);
}

void Texture::touch(int x, int y) {
  if (pendingMaxX_ < pendingMinX_) {
    pendingMinX_ = pendingMaxX_ = x;
    pendingMinY_ = pendingMaxY_ = y;
    return;
  }
  pendingMinX_ = std::min(pendingMinX_, x);
  pendingMaxX_ = std::max(pendingMaxX_, x);
  pendingMinY_ = std::min(pendingMinY_, y);
  pendingMaxY_ = std::max(pendingMaxY_, y);
}

void Texture::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[offset(x, y)];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
  touch(x, y);
}

std::vector<Color> Texture::getPixels() const {
  std::vector<Color> out(static_cast<size_t>(width_) * height_);
  Color* c = out.data();
  for (int y = 0; y < height_; ++y) {
    const uint8_t* p = &rgba_[offset(0, y)];
    for (int x = 0; x < width_; ++x, p += 4, ++c) *c = toColor(p);
  }
  return out;
}

bool Texture::setPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != static_cast<size_t>(width_) * height_) return false;
  const Color* c = pixels.data();
  for (int y = 0; y < height_; ++y) {
    uint8_t* p = &rgba_[offset(0, y)];
    for (int x = 0; x < width_; ++x, p += 4, ++c) {
      p[0] = toByte(c->r);
      p[1] = toByte(c->g);
      p[2] = toByte(c->b);
      p[3] = toByte(c->a);
    }
  }
  touch(0, 0);
  touch(width_ - 1, height_ - 1);
  return true;
}

void Texture::apply() {
  if (pendingMaxX_ < pendingMinX_) return;
  dirty_ = dirty_.united({pendingMinX_, pendingMinY_, pendingMaxX_ - pendingMinX_ + 1,
                          pendingMaxY_ - pendingMinY_ + 1});
  pendingMaxX_ = pendingMaxY_ = -1;
  pendingMinX_ = pendingMinY_ = 0;
  ++revision_;
}

PixelRect Texture::copyRegion(const PixelRect& r, std::vector<uint8_t>& out) const {
  const PixelRect c = r.clipped(bounds());
  out.resize(static_cast<size_t>(c.w) * c.h * 4);
  if (c.empty()) return c;
  const size_t rowBytes = static_cast<size_t>(c.w) * 4;
  uint8_t* dst = out.data();
  // Top row of the rectangle first, as stored.
  for (int y = c.y + c.h - 1; y >= c.y; --y, dst += rowBytes)
    std::memcpy(dst, &rgba_[offset(c.x, y)], rowBytes);
  return c;
}

std::shared_ptr<Texture> AssetTraits<Texture>::load(World& world, const std::string& file,
                                                    std::string& err) {
  ImageCodec* codec = world.imageCodec();
  if (!codec) {
    err = "no image codec is plugged in to decode '" + file + "'";
    return nullptr;
  }
  Image image;
  if (!codec->decodeFile(file, image, err)) return nullptr;
  const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
  auto t = Texture::fromImage(std::move(image));
  if (!t) {
    err = "'" + file + "' decoded to an unusable picture (" + size + ")";
    return nullptr;
  }
  t->setName(std::filesystem::path(file).stem().string());
  return t;
}

}  // namespace ov
