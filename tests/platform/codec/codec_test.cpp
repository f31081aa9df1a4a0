#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>
#include <tuple>

#include "platform/codec/sdl_image_codec.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

Image pattern(int w, int h) {
  Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t(i * 7 + i / 4);
  return img;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p.string(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Codec : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ov_codec_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A PNG of `img` as bytes, written with the codec's encoder.
  std::string png(const Image& img) {
    std::string err;
    const fs::path f = dir / "fixture.png";
    EXPECT_TRUE(codec.encodePNGFile(img, f.string(), err)) << err;
    return readAll(f);
  }
  fs::path dir;
  SdlImageCodec codec;
};

TEST_F(Codec, PNGRoundTripKeepsEveryByteOfAnOddSizedPicture) {
  const Image img = pattern(37, 23);
  Image back;
  std::string err;
  ASSERT_TRUE(codec.decode(png(img), back, err)) << err;
  EXPECT_EQ(back.width, 37);
  EXPECT_EQ(back.height, 23);
  EXPECT_EQ(back.rgba, img.rgba);
  Image fromFile;
  ASSERT_TRUE(codec.decodeFile((dir / "fixture.png").string(), fromFile, err)) << err;
  EXPECT_EQ(fromFile.rgba, img.rgba);
}

TEST_F(Codec, DecodesJPEGToOpaqueRGBA) {
  // A flat colour survives JPEG compression almost exactly.
  Image flat{16, 8, {}};
  for (int i = 0; i < 16 * 8; ++i) flat.rgba.insert(flat.rgba.end(), {200, 40, 90, 255});
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(flat.rgba.data(), 16, 8, 32, 64, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  const fs::path f = dir / "flat.jpg";
  ASSERT_EQ(IMG_SaveJPG(s, f.string().c_str(), 95), 0) << SDL_GetError();
  SDL_FreeSurface(s);
  Image back;
  std::string err;
  ASSERT_TRUE(codec.decodeFile(f.string(), back, err)) << err;
  ASSERT_EQ(back.width, 16);
  ASSERT_EQ(back.height, 8);
  ASSERT_EQ(back.rgba.size(), 16u * 8 * 4);
  EXPECT_NEAR(back.rgba[0], 200, 4);
  EXPECT_NEAR(back.rgba[1], 40, 4);
  EXPECT_NEAR(back.rgba[2], 90, 4);
  EXPECT_EQ(back.rgba[3], 255);
}

TEST_F(Codec, AJPEGWhoseDataEndsBeforeItsPictureFailsInsteadOfComingOutGrey) {
  const std::string real = readAll(OVELSPIRE_SOURCE_ROOT "/tests/engine/net/data/blue_8x6.jpg");
  // The same file with a frame header that claims 2048 x 2048: a few hundred bytes for
  // 16 MiB of pixels, every row past the first few made up by the library.
  std::string lying = real;
  const size_t sof = lying.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  for (size_t at : {sof + 5, sof + 7}) {
    lying[at] = '\x08';
    lying[at + 1] = '\x00';
  }
  Image out;
  std::string err;
  EXPECT_FALSE(codec.decode(lying, out, err));
  EXPECT_NE(err.find("cannot decode JPEG"), std::string::npos) << err;
  EXPECT_TRUE(out.rgba.empty());
  // Cut inside its scan, the end marker kept: the same.
  const size_t scan = real.rfind("\xFF\xDA");
  EXPECT_FALSE(codec.decode(real.substr(0, scan + 14) + "\xFF\xD9", out, err));
  EXPECT_NE(err.find("premature end"), std::string::npos) << err;
  // The whole file still decodes.
  EXPECT_TRUE(codec.decode(real, out, err)) << err;
}

TEST_F(Codec, GreyAndPalettePNGsComeOutAsRGBA) {
  // Written with libpng's own writer: a 3 x 2 grey picture and the same as a palette.
  const uint8_t grey[6] = {0, 50, 100, 150, 200, 255};
  png_image w;
  std::memset(&w, 0, sizeof w);
  w.version = PNG_IMAGE_VERSION;
  w.width = 3;
  w.height = 2;
  w.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_get_memory_size(w, size, 0, grey, 0, nullptr));
  std::string greyPng(size, '\0');
  ASSERT_TRUE(png_image_write_to_memory(&w, greyPng.data(), &size, 0, grey, 0, nullptr));
  greyPng.resize(size);
  Image out;
  std::string err;
  ASSERT_TRUE(codec.decode(greyPng, out, err)) << err;
  ASSERT_EQ(out.rgba.size(), 3u * 2 * 4);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(std::vector<uint8_t>(out.rgba.begin() + i * 4, out.rgba.begin() + i * 4 + 4),
              (std::vector<uint8_t>{grey[i], grey[i], grey[i], 255}))
        << i;

  const uint8_t colours[3 * 4] = {255, 0, 0, 255, 0, 0, 255, 128, 0, 255, 0, 0};
  const uint8_t index[6] = {0, 1, 2, 2, 1, 0};
  std::memset(&w, 0, sizeof w);
  w.version = PNG_IMAGE_VERSION;
  w.width = 3;
  w.height = 2;
  w.format = PNG_FORMAT_RGBA_COLORMAP;
  w.colormap_entries = 3;
  size = 0;
  ASSERT_TRUE(png_image_write_get_memory_size(w, size, 0, index, 0, colours));
  std::string palettePng(size, '\0');
  ASSERT_TRUE(png_image_write_to_memory(&w, palettePng.data(), &size, 0, index, 0, colours));
  palettePng.resize(size);
  ASSERT_TRUE(codec.decode(palettePng, out, err)) << err;
  ASSERT_EQ(out.rgba.size(), 3u * 2 * 4);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(std::vector<uint8_t>(out.rgba.begin() + i * 4, out.rgba.begin() + i * 4 + 4),
              std::vector<uint8_t>(colours + index[i] * 4, colours + index[i] * 4 + 4))
        << i;
}

TEST_F(Codec, BrokenBytesGiveAReasonNotACrash) {
  const std::string good = png(pattern(9, 5));
  std::string truncatedHeader = good.substr(0, 20);
  std::string badChunk = good;
  badChunk[12] = 'X';  // IHDR renamed
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a PNG or JPEG"},
      {"text", "hello, I am not a picture", "not a PNG or JPEG"},
      {"GIF", "GIF89a\x01\x00\x01\x00", "not a PNG or JPEG"},
      {"PNG signature only", good.substr(0, 8), "cut short"},
      {"PNG header cut", truncatedHeader, "cut short"},
      {"no IHDR", badChunk, "cut short or corrupt"},
      {"PNG half", good.substr(0, good.size() / 2), "cannot decode PNG"},
      {"JPEG start only", "\xFF\xD8\xFF", "cut short"},
  };
  for (const Case& c : cases) {
    Image out;
    std::string err;
    EXPECT_FALSE(codec.decode(c.bytes, out, err)) << c.what;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
  }
}

TEST_F(Codec, EveryTruncationAndByteFlipOfAPNGIsHandled) {
  // Sanitizer builds turn any out-of-bounds read here into a failure. The library may accept a
  // file cut after its pixel data (no end chunk); what it accepts must be whole.
  const std::string good = png(pattern(6, 4));
  auto check = [](bool ok, const Image& out, const std::string& err, const std::string& what) {
    if (ok) {
      EXPECT_EQ(out.width, 6) << what;
      EXPECT_EQ(out.rgba.size(), static_cast<size_t>(out.width) * out.height * 4) << what;
    } else {
      EXPECT_FALSE(err.empty()) << what;
    }
  };
  for (size_t n = 0; n < good.size(); ++n) {
    Image out;
    std::string err;
    const bool ok = codec.decode(good.substr(0, n), out, err);
    if (n < good.size() / 2) {
      EXPECT_FALSE(ok) << "prefix " << n;
    }
    check(ok, out, err, "prefix " + std::to_string(n));
  }
  for (size_t i = 8; i < good.size(); ++i) {
    std::string bad = good;
    bad[i] = char(bad[i] ^ 0xFF);
    Image out;
    std::string err;
    check(codec.decode(bad, out, err), out, err, "flip " + std::to_string(i));
  }
}

// A PNG signature and an IHDR chunk announcing w x h, and nothing else.
std::string pngHeader(uint32_t w, uint32_t h) {
  std::string b = "\x89PNG\r\n\x1A\n";
  b += std::string("\x00\x00\x00\x0D", 4) + "IHDR";
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b += char((v >> s) & 0xFF);
  b += std::string("\x08\x06\x00\x00\x00", 5) + std::string(4, '\0');
  return b;
}

// A JPEG start and a baseline frame header announcing w x h.
std::string jpegHeader(int w, int h) {
  std::string b = "\xFF\xD8";
  b += std::string("\xFF\xE0\x00\x04\x00\x00", 6);  // an APP0 segment to skip
  b += std::string("\xFF\xC0\x00\x11\x08", 5);
  b += char(h >> 8);
  b += char(h & 0xFF);
  b += char(w >> 8);
  b += char(w & 0xFF);
  b += std::string(12, '\x01');
  return b;
}

uint32_t crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

std::string be32(uint32_t v) {
  std::string b;
  for (int s = 24; s >= 0; s -= 8) b += char((v >> s) & 0xFF);
  return b;
}

// A chunk whose length field says `length` over the `data` that follows (which may be shorter).
std::string chunk(const std::string& type, const std::string& data, uint32_t length) {
  return be32(length) + type + data + be32(crc32(type + data));
}

// Decodes on a thread of its own and gives up after `seconds`, so that a decoder that spins
// fails this test instead of hanging the suite.
bool decodesWithin(const std::string& bytes, double seconds, bool& ok, std::string& err) {
  struct Shared {
    std::promise<std::pair<bool, std::string>> done;
    SdlImageCodec codec;
  };
  auto shared = std::make_shared<Shared>();
  auto result = shared->done.get_future();
  std::thread([shared, bytes] {
    Image out;
    std::string why;
    bool ok = shared->codec.decode(bytes, out, why);
    shared->done.set_value({ok, why});
  }).detach();
  if (result.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready)
    return false;
  std::tie(ok, err) = result.get();
  return true;
}

TEST_F(Codec, ChunksThatRunPastTheDataFailAtOnce) {
  const std::string ihdr =
      chunk("IHDR", be32(4) + be32(4) + std::string("\x08\x06\x00\x00\x00", 5), 13);
  const std::string sig = "\x89PNG\r\n\x1A\n";
  const std::string whole = png(pattern(4, 4));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      // The 44-byte file: a valid header, then a chunk claiming far more than is there.
      {"IDAT past the end", sig + ihdr + be32(0x7FFFFFF0u) + "IDAT" + "xyz"},
      {"text past the end", sig + ihdr + be32(1000) + "tEXt" + "abc"},
      {"length over 2^31", sig + ihdr + be32(0x80000000u) + "IDAT" + std::string(16, 'z')},
      {"no end chunk", whole.substr(0, whole.size() - 12)},
      {"no image data", sig + ihdr + chunk("IEND", "", 0)},
  };
  ASSERT_EQ(cases[0].bytes.size(), 44u);
  for (auto& c : cases) {
    bool ok = true;
    std::string err;
    ASSERT_TRUE(decodesWithin(c.bytes, 10, ok, err)) << c.what << ": the decoder hangs";
    EXPECT_FALSE(ok) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
}

TEST_F(Codec, OnlyTheFormatTheHeaderNamesIsDecoded) {
  // Bytes that start like a JPEG (or PNG) but are another format further on: the picture
  // library, asked for one type, still tries every format whose signature it finds, and its
  // SVG reader finds "<svg" anywhere. Only the named decoder may run.
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
      "<rect width='4' height='4' fill='red'/></svg>";
  // A frame header (so the size reads 1027 x 514) in a stream that is not a JPEG.
  const std::string jpeg("\xFF\xD8\xFF\xC5\xC5\x03\x02\x02\x02\x03\x03\x03\x03\x04", 14);
  for (const std::string& bytes : {jpeg + svg}) {
    Image out;
    std::string err;
    EXPECT_FALSE(codec.decode(bytes, out, err)) << "decoded " << out.width << " x " << out.height;
    EXPECT_NE(err.find("JPEG"), std::string::npos) << err;
  }
}

TEST_F(Codec, HeadersAreReadWithoutDecoding) {
  struct Case {
    std::string bytes;
    ImageFormat format;
    int w, h;
  } cases[] = {
      {pngHeader(37, 23), ImageFormat::PNG, 37, 23},
      {pngHeader(0xFFFFFFFFu, 1), ImageFormat::PNG, 0x7FFFFFFF, 1},
      {jpegHeader(640, 480), ImageFormat::JPEG, 640, 480},
  };
  for (const Case& c : cases) {
    ImageFormat f;
    int w = 0, h = 0;
    ASSERT_TRUE(peekImageHeader(c.bytes, f, w, h));
    EXPECT_EQ(f, c.format);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST_F(Codec, HugePicturesAreRefusedBeforeDecoding) {
  struct Case {
    std::string bytes;
    const char* what;
  } cases[] = {
      {pngHeader(100000, 100000), "PNG 100000 x 100000"},
      {pngHeader(8193, 2), "PNG one pixel too wide"},
      {jpegHeader(60000, 60000), "JPEG 60000 x 60000"},
  };
  for (const Case& c : cases) {
    Image out;
    std::string err;
    EXPECT_FALSE(codec.decode(c.bytes, out, err)) << c.what;
    EXPECT_NE(err.find("larger than the limit of 8192"), std::string::npos)
        << c.what << ": " << err;
  }
  Image out;
  std::string err;
  EXPECT_FALSE(codec.decode(pngHeader(0, 5), out, err));
  EXPECT_NE(err.find("no pixels"), std::string::npos) << err;
}

TEST_F(Codec, LimitSetterAppliesToRealPictures) {
  const std::string bytes = png(pattern(37, 23));
  Image out;
  std::string err;
  codec.setMaxSide(36);
  EXPECT_FALSE(codec.decode(bytes, out, err));
  EXPECT_NE(err.find("37 x 23"), std::string::npos) << err;
  codec.setMaxSide(37);
  EXPECT_TRUE(codec.decode(bytes, out, err)) << err;
}

TEST_F(Codec, FileErrorsNameTheFile) {
  Image out;
  std::string err;
  EXPECT_FALSE(codec.decodeFile((dir / "none.png").string(), out, err));
  EXPECT_NE(err.find("none.png"), std::string::npos);
  std::ofstream((dir / "bad.png").string()) << "garbage";
  EXPECT_FALSE(codec.decodeFile((dir / "bad.png").string(), out, err));
  EXPECT_NE(err.find("bad.png': not a PNG"), std::string::npos) << err;
  EXPECT_FALSE(codec.encodePNGFile(pattern(2, 2), (dir / "no/such/dir/x.png").string(), err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(
      codec.encodePNGFile(Image{2, 2, std::vector<uint8_t>(3)}, (dir / "x.png").string(), err));
  EXPECT_NE(err.find("do not match"), std::string::npos) << err;
}

}  // namespace
}  // namespace ov::test
