/*
 * Keeps pictures as RGBA8 bytes, top row first, while callers count rows from the bottom; offset()
 * does the flip. A deferred texture starts with a stored source and no bytes, and the first call
 * that needs pixels has runSource() fill the buffer or paint a placeholder. Writes change the
 * bytes at once but only grow a pending box, which apply() merges into the dirty rectangle as it
 * raises the revision. Loading refuses a bad file up front and leaves just the decoding for later,
 * so a decode failure goes to the World's log instead of the caller.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/picture_size.h"
#include "engine/core/world.h"

namespace ov {

namespace {

// Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. A byte
// read through toColor() and written back unchanged keeps its value.
uint8_t toByte(float c) {
  // Negated because every comparison with NaN is false; casting NaN to an integer would be
  // undefined.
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

// Two sides at the limit need 16384 * 16384 * 4 = 2^30 bytes, so the buffer sizes computed here
// cannot overflow size_t.
bool validSide(int s) {
  return s >= 1 && s <= Texture::kMaxSide;
}

// What a picture that cannot be decoded shows: opaque squares of 8 pixels, plum (the outline
// colour of the art) and white.
void fillPlaceholder(std::vector<uint8_t>& rgba, int w, int h) {
  rgba.resize(static_cast<size_t>(w) * h * 4);
  uint8_t* p = rgba.data();
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x, p += 4) {
      // Rows count from the top here. Pixel (8, 0) gives 1 + 0, odd, so white; (8, 8) gives 1 + 1,
      // even, so plum.
      const bool plum = ((x / 8) + (row / 8)) % 2 == 0;
      p[0] = plum ? 0x5A : 0xFF;
      p[1] = plum ? 0x2A : 0xFF;
      p[2] = plum ? 0x52 : 0xFF;
      p[3] = 0xFF;
    }
}

// The largest picture file read: far more than any picture the game ships.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

bool readPictureFile(const std::string& file, std::string& bytes, std::string& err) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // ec is tested first because file_size() returns a meaningless huge value on failure. The second
  // test turns away directories.
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    err = "cannot read picture '" + file + "'";
    return false;
  }
  // Checked before the resize below, so an oversized file never causes an allocation.
  if (size > kMaxFileBytes) {
    err = "picture '" + file + "' is too large (" + std::to_string(size) + " bytes)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  bytes.resize(static_cast<size_t>(size));
  // Also catches a file that would not open, or that shrank after its size was taken. An empty
  // file passes and is left to the caller's checks.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    err = "cannot read picture '" + file + "'";
    return false;
  }
  return true;
}

// Lets a deferred picture's failure reach the World's log while the World lives: the World
// keeps this (run state) and pictures hold only a weak pointer to `world`.
struct PictureLog {
  std::shared_ptr<World*> world;
};

}  // namespace

// Empty rectangles return early, otherwise a default one at (0, 0) would stretch the union to the
// origin. {2, 3, 4, 1} with {5, 1, 2, 2} gives {2, 1, 5, 3}.
PixelRect PixelRect::united(const PixelRect& o) const {
  if (o.empty()) return *this;
  if (empty()) return o;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that merely touch give the default empty one. {-2, 0, 5, 4} clipped to {0, 0, 10, 10}
// gives {0, 0, 3, 4}.
PixelRect PixelRect::clipped(const PixelRect& o) const {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Texture::Texture(int w, int h)
    : width_(w), height_(h), rgba_(static_cast<size_t>(w) * h * 4, 0), dirty_{0, 0, w, h} {}

// The caller must set rgba_ or source_ straight away: with neither, decoded() is true over an
// empty buffer.
Texture::Texture(int w, int h, Deferred) : width_(w), height_(h), dirty_{0, 0, w, h} {}

std::shared_ptr<Texture> Texture::create(int w, int h) {
  if (!validSide(w) || !validSide(h)) return nullptr;
  return std::shared_ptr<Texture>(new Texture(w, h));
}

std::shared_ptr<Texture> Texture::fromImage(Image image) {
  if (!validSide(image.width) || !validSide(image.height)) return nullptr;
  if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return nullptr;
  // The image's pixels become the texture's: no buffer of its own is made first, so a
  // picture is held once (a downloaded one is 16 MiB at 2048 x 2048).
  auto t = std::shared_ptr<Texture>(new Texture(image.width, image.height, Deferred{}));
  t->rgba_ = std::move(image.rgba);
  return t;
}

std::shared_ptr<Texture> Texture::deferred(int w, int h, PixelSource source, FailureReport report) {
  // A null source is refused because decoded() takes a null source_ to mean that the pixels are
  // there.
  if (!validSide(w) || !validSide(h) || !source) return nullptr;
  auto t = std::shared_ptr<Texture>(new Texture(w, h, Deferred{}));
  t->source_ = std::move(source);
  t->report_ = std::move(report);
  return t;
}

void Texture::runSource() const {
  // Dropped before it runs, so that a source reading this texture cannot recurse.
  PixelSource source = std::move(source_);
  // A moved-from std::function has an unspecified state, so it is cleared explicitly; decoded()
  // depends on it being null.
  source_ = nullptr;
  FailureReport report = std::move(report_);
  report_ = nullptr;
  Image image;
  std::string err;
  if (source(image, err)) {
    if (image.width == width_ && image.height == height_ &&
        image.rgba.size() == static_cast<size_t>(width_) * height_ * 4) {
      rgba_ = std::move(image.rgba);
      return;
    }
    err = "decoded to " + std::to_string(image.width) + " x " + std::to_string(image.height) +
          " where its header says " + std::to_string(width_) + " x " + std::to_string(height_);
  }
  // Filled before the report runs, so a report that reads this texture finds pixels of the right
  // size.
  fillPlaceholder(rgba_, width_, height_);
  if (report) report(err);
}

std::shared_ptr<Texture> Texture::clone() const {
  // Decoding first means the member-wise copy below takes finished pixels and no source.
  decode();
  auto t = std::shared_ptr<Texture>(new Texture(*this));
  // The copied pixels already include writes not yet applied, so the copy drops the pending box
  // and starts as a new texture, wholly dirty.
  t->revision_ = 1;
  t->dirty_ = bounds();
  t->pendingMaxX_ = t->pendingMaxY_ = -1;
  t->pendingMinX_ = t->pendingMinY_ = 0;
  return t;
}

Color Texture::getPixel(int x, int y) const {
  decode();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return toColor(&rgba_[offset(x, y)]);
}

void Texture::touch(int x, int y) {
  // Testing x alone is enough, since both axes are set and reset together. Writes at (5, 2) and
  // (3, 7) leave x 3..5 and y 2..7.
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
  // Tested before decode(), so an ignored write does not trigger a decode.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  decode();
  uint8_t* p = &rgba_[offset(x, y)];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
  touch(x, y);
}

std::vector<Color> Texture::getPixels() const {
  decode();
  std::vector<Color> out(static_cast<size_t>(width_) * height_);
  Color* c = out.data();
  for (int y = 0; y < height_; ++y) {
    // Rows are visited bottom to top, so this steps backwards through storage: in a 2 x 3 picture,
    // y = 0 starts at byte (3 - 1 - 0) * 2 * 4 = 16.
    const uint8_t* p = &rgba_[offset(0, y)];
    for (int x = 0; x < width_; ++x, p += 4, ++c) *c = toColor(p);
  }
  return out;
}

bool Texture::setPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != static_cast<size_t>(width_) * height_) return false;
  if (source_) {
    // Every pixel is written: the picture need not be decoded first.
    source_ = nullptr;
    report_ = nullptr;
    rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
  }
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
  // Touching two opposite corners stretches the pending box over the whole picture.
  touch(0, 0);
  touch(width_ - 1, height_ - 1);
  return true;
}

void Texture::apply() {
  if (pendingMaxX_ < pendingMinX_) return;
  // The inclusive bounds need + 1: x 3..5 and y 2..7 become {3, 2, 3, 6}. Uniting keeps earlier
  // applied changes that have not been uploaded yet.
  dirty_ = dirty_.united({pendingMinX_, pendingMinY_, pendingMaxX_ - pendingMinX_ + 1,
                          pendingMaxY_ - pendingMinY_ + 1});
  pendingMaxX_ = pendingMaxY_ = -1;
  pendingMinX_ = pendingMinY_ = 0;
  ++revision_;
}

PixelRect Texture::copyRegion(const PixelRect& r, std::vector<uint8_t>& out) const {
  // On a 4 x 4 picture {-1, 0, 3, 2} clips to {0, 0, 2, 2}: 16 bytes, row y = 1 first, then y = 0.
  // With no overlap, `out` ends up empty.
  const PixelRect c = r.clipped(bounds());
  decode();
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
  std::shared_ptr<ImageCodec> codec = world.sharedImageCodec();
  if (!codec) {
    err = "no image codec is plugged in to decode '" + file + "'";
    return nullptr;
  }
  // Shared so that copies of the source function refer to one buffer, which the decode can then
  // empty for all of them.
  auto bytes = std::make_shared<std::string>();
  if (!readPictureFile(file, *bytes, err)) return nullptr;
  int w = 0, h = 0;
  std::string why;
  // The size is read first; `why` comes from whichever check failed.
  if (!pictureSize(*bytes, w, h, why) || !pictureIsWhole(*bytes, why)) {
    err = "cannot load picture '" + file + "': " + why;
    return nullptr;
  }
  if (w < 1 || h < 1) {
    err = "'" + file + "' is an unusable picture (" + std::to_string(w) + " x " +
          std::to_string(h) + ")";
    return nullptr;
  }
  if (w > Texture::kMaxPictureSide || h > Texture::kMaxPictureSide) {
    err = "picture '" + file + "' is " + std::to_string(w) + " x " + std::to_string(h) +
          " pixels, larger than the renderer's limit of " +
          std::to_string(Texture::kMaxPictureSide) + " a side";
    return nullptr;
  }
  PictureLog& log = world.runState<PictureLog>();
  // One cell per World, made by its first load. Once the run state releases it, the weak pointers
  // expire and late decode failures go unlogged.
  if (!log.world) log.world = std::make_shared<World*>(&world);
  std::weak_ptr<World*> logTo = log.world;
  // Both sides are now within 1..kMaxPictureSide, below kMaxSide, and the source is set, so
  // deferred() cannot return nullptr and `t` needs no check.
  auto t = Texture::deferred(
      w, h,
      [codec, bytes](Image& out, std::string& e) {
        const bool ok = codec->decode(*bytes, out, e);
        // The file's bytes are dropped whether or not decoding worked, as the source runs only
        // once. clear() alone would keep the capacity.
        bytes->clear();
        bytes->shrink_to_fit();
        return ok;
      },
      [logTo, file](const std::string& reason) {
        if (auto world = logTo.lock())
          (*world)->log("picture '" + file + "' cannot be decoded (" + reason +
                        "): drawn as a placeholder");
      });
  t->setName(std::filesystem::path(file).stem().string());
  return t;
}

int countFullyColoured(const Texture& t) {
  // This decodes a deferred picture. A placeholder counts in full, since neither of its colours
  // has a zero channel.
  const std::vector<uint8_t>& px = t.rgba();
  int n = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) n += fullyColoured(&px[i]) ? 1 : 0;
  return n;
}

}  // namespace ov
