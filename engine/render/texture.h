// Textures: pictures held as RGBA8 pixels on the CPU, changed in code and uploaded by the
// platform.
//
// Pixel coordinates have their origin at the lower-left corner of the picture, x to the right
// and y upward (column x, row y; row 0 is the bottom row). Sprite rectangles and the dirty
// rectangle use the same coordinates. The pixels themselves are stored rows top to bottom,
// like a decoded Image and like the platform's upload call expects; storageRect() converts a
// rectangle to that layout.
//
// Reading a pixel outside the picture clamps to the nearest edge pixel; writing one outside
// the picture does nothing.
//
// Uploads: every write grows a pending rectangle; apply() moves it into the dirty rectangle
// (the union of everything applied since the last upload) and bumps the revision. The platform
// keeps the revision it last uploaded; when revision() differs, it uploads dirtyRect() and
// calls clearDirty(). Writes not yet applied are not part of any upload. A new texture starts
// with the whole picture dirty at revision 1.
//
// Pictures loaded from files decode on first use. Loading one (AssetTraits<Texture>::load)
// reads the file and checks its header and structure (engine/core/picture_size.h), which is
// enough for its size, name and every sprite cut from it; the pixels are decoded, through the
// World's image codec, the first time anything needs them: drawing or uploading (rgba(),
// copyRegion()), reading or writing a pixel, clone() (a renderer's ownTexture()), toImage().
// So a scene's first frame decodes only the pictures it draws, and a picture in a group that
// is never shown is never decoded. width(), height(), bounds(), name(), revision(),
// dirtyRect() and storageRect() never decode. decoded() tells whether it has happened;
// decode() makes it happen now.
//
// Bad pictures: a file that is missing, not PNG or JPEG, of a size outside 1..kMaxPictureSide, cut
// short or damaged (a PNG chunk whose CRC fails, a JPEG without its end marker) fails at load
// with its reason, so the scene naming it is refused as before. What only the decoder can
// find (compressed data that is consistent but undecodable, a side over the codec's own
// limit, a decoded size other than the header's) shows at first use: one log line names the
// picture and the reason, and the texture holds a placeholder of the header's size instead
// (plum and white squares of 8 pixels, opaque), so the gap is plain to see and nothing reads
// outside its pixels.
//
// Not thread-safe, the first decode included: use a texture from the main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/image.h"
#include "engine/core/math.h"

namespace ov {

class World;

// A rectangle of pixels: x, y of its lower-left pixel, width and height.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
  // The smallest rectangle holding both (an empty one adds nothing).
  PixelRect united(const PixelRect& o) const;
  // The part of this rectangle that lies in `o` (empty when none).
  PixelRect clipped(const PixelRect& o) const;
};

class Texture {
 public:
  // The largest side a texture may have.
  static constexpr int kMaxSide = 16384;
  // The largest side of a picture file loaded from the content folders: what every renderer
  // the game runs on draws (phones' GPUs and the browsers' WebGL take 4096 a side; the desktop
  // front end's SDL renderers take at least as much). A larger picture is refused at load,
  // which refuses the scene naming it, with the file and place: it could not be drawn, and
  // decoded it would take 64 MiB and more.
  static constexpr int kMaxPictureSide = 4096;

  // A w x h texture of transparent black pixels; nullptr when a side is not in 1..kMaxSide.
  static std::shared_ptr<Texture> create(int w, int h);
  // A texture holding a decoded picture's pixels, taken over without a copy (the image's
  // buffer becomes the texture's); nullptr when the image is empty, too large or its pixel
  // buffer does not match its size. O(1).
  static std::shared_ptr<Texture> fromImage(Image image);

  // Fills `out` with a picture's pixels; false with a reason in `err`. Called at most once.
  using PixelSource = std::function<bool(Image& out, std::string& err)>;
  // Hears why a source failed (the texture then holds the placeholder).
  using FailureReport = std::function<void(const std::string& reason)>;
  // A w x h texture whose pixels come from `source` on first use; nullptr when a side is not
  // in 1..kMaxSide or there is no source. O(1): nothing is allocated for the pixels yet.
  static std::shared_ptr<Texture> deferred(int w, int h, PixelSource source,
                                           FailureReport report = nullptr);
  // True once the pixels are there (always, for textures not made by deferred()).
  bool decoded() const { return !source_; }
  // Decodes now if not yet done: the source's cost (a codec decode, O(w h)) once, then O(1).
  // Every call below that reads or writes pixels starts with it, so its first call on a
  // deferred picture costs that decode on top of its own cost.
  void decode() const {
    if (source_) runSource();
  }

  int width() const { return width_; }
  int height() const { return height_; }
  PixelRect bounds() const { return {0, 0, width_, height_}; }
  // A label for messages and sprite names: the file name without extension for loaded
  // pictures, empty for textures made in code unless set.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // One pixel (clamped to the edge when outside). O(1).
  Color getPixel(int x, int y) const;
  // Writes one pixel (ignored when outside); channels are clamped to [0, 1] and rounded to
  // 8 bits. O(1).
  void setPixel(int x, int y, Color c);
  // Every pixel, rows bottom to top, left to right (index y * width + x). O(w h), allocates.
  std::vector<Color> getPixels() const;
  // Writes every pixel in getPixels() order; false (nothing changed) when the count is not
  // width * height. O(w h); a deferred picture is not decoded for it (nothing of it is
  // kept).
  bool setPixels(const std::vector<Color>& pixels);

  // Marks the writes since the last apply() for upload. O(1).
  void apply();
  // What changed since the last upload, in pixel coordinates (empty when nothing).
  PixelRect dirtyRect() const { return dirty_; }
  // Counts apply() calls that had changes, starting at 1 for the texture's first contents.
  uint64_t revision() const { return revision_; }
  // The platform calls this after it has uploaded dirtyRect().
  void clearDirty() { dirty_ = {}; }

  // The raw pixels: width * height * 4 bytes, RGBA, rows top to bottom; a row is
  // width * 4 bytes. Decodes a deferred picture first; the reference stays valid for the
  // texture's life.
  const std::vector<uint8_t>& rgba() const {
    decode();
    return rgba_;
  }
  int pitch() const { return width_ * 4; }
  // A rectangle in pixel coordinates (origin lower-left) as rows from the top of rgba().
  PixelRect storageRect(const PixelRect& r) const { return {r.x, height_ - r.y - r.h, r.w, r.h}; }
  // Copies a rectangle (clipped to the picture) into `out` as tightly packed RGBA rows, top to
  // bottom: what an upload of that region sends. Returns the rectangle copied. O(area).
  PixelRect copyRegion(const PixelRect& r, std::vector<uint8_t>& out) const;

  // The pixels as an Image (for encoding, photos).
  Image toImage() const { return Image{width_, height_, rgba()}; }
  // A separate texture with the same pixels and name (changes to one leave the other alone).
  // Decodes a deferred picture first; the copy is decoded. O(w h).
  std::shared_ptr<Texture> clone() const;

 private:
  Texture(int w, int h);
  struct Deferred {};
  Texture(int w, int h, Deferred);  // no pixels allocated
  size_t offset(int x, int y) const {
    return (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
  }
  void touch(int x, int y);
  // Runs the source once and drops it; the placeholder and a report when it fails.
  void runSource() const;

  int width_;
  int height_;
  std::string name_;
  // Filled by the source on first use for deferred pictures: the only state a const call
  // changes.
  mutable std::vector<uint8_t> rgba_;
  mutable PixelSource source_;    // set until a deferred picture is decoded
  mutable FailureReport report_;  // told when the source fails
  // Bounds of the writes not yet applied (inclusive; empty when max < min): four compares a
  // write, cheaper than uniting rectangles.
  int pendingMinX_ = 0, pendingMinY_ = 0, pendingMaxX_ = -1, pendingMaxY_ = -1;
  PixelRect dirty_;
  uint64_t revision_ = 1;
};

// Whether the RGBA bytes at `p` are a fully coloured pixel: no channel 0 (the measure a face
// mask's coverage is counted by). O(1).
inline bool fullyColoured(const uint8_t* p) {
  return p[0] && p[1] && p[2] && p[3];
}
// The number of fully coloured pixels of `t`, every pixel read. O(w h).
int countFullyColoured(const Texture& t);

// Pictures under the content roots load as deferred textures: the file (at most 64 MiB) is
// read and checked at load, O(file size), and kept in memory until the World's image codec
// (World::imageCodec()) decodes it on first use; a decode that fails then is logged to the
// World's log. With no codec plugged in the load fails with a clear reason.
template <>
struct AssetTraits<Texture> {
  static const char* name() { return "picture"; }
  static std::shared_ptr<Texture> load(World& world, const std::string& file, std::string& err);
};

}  // namespace ov
