/*
 * Feeds pictureSize() short hand-made PNG and JPEG headers, then one real JPEG, and checks the
 * width and height it reads. Refused input must return false and leave a reason in the error text.
 */
#include "engine/core/picture_size.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace ov::test {
namespace {

// Taking ints lets values above 127 be listed without a narrowing error where char is signed, and
// appending one at a time keeps zero bytes.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += char(b);
  return s;
}

const std::string kPngStart = bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
const std::string kIhdr = bytes({0, 0, 0, 13, 'I', 'H', 'D', 'R'});

struct Case {
  const char* name;
  std::string bytes;
  bool ok;
  int width, height;
};

TEST(PictureSize, ReadsPngAndJpegHeadersAndRefusesTheRest) {
  // PNG sides are four bytes, high byte first: 0, 0, 1, 2 is 1 * 256 + 2 = 258. A JPEG frame gives
  // the height before the width, so 0, 6, 0, 8 is 8 wide and 6 high.
  const Case cases[] = {
      {"png", kPngStart + kIhdr + bytes({0, 0, 1, 2, 0, 0, 0, 3}), true, 258, 3},
      {"png claiming a side over 2^31", kPngStart + kIhdr + bytes({0x80, 0, 0, 0, 0, 0, 0, 1}),
       false, 0, 0},
      {"png cut short", kPngStart + kIhdr + bytes({0, 0}), false, 0, 0},
      {"png with another first chunk",
       kPngStart + bytes({0, 0, 0, 13, 'I', 'D', 'A', 'T', 0, 0, 0, 1, 0, 0, 0, 1}), false, 0, 0},
      {"jpeg: APP0, then SOF0",
       bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0, 6, 0, 8, 3}), true, 8,
       6},
      {"jpeg: fill bytes and a Huffman table before a progressive frame",
       bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xC4, 0, 3, 0, 0xFF, 0xC2, 0, 11, 8, 1, 0, 0, 2, 3}), true, 2,
       256},
      {"jpeg: scan before any frame", bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 2}), false, 0, 0},
      {"jpeg: segment length 0", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0}), false, 0, 0},
      {"jpeg: frame cut short", bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0}), false, 0, 0},
      {"jpeg: bytes between segments", bytes({0xFF, 0xD8, 0x12, 0x34}), false, 0, 0},
      {"text", "<html>not a picture</html>", false, 0, 0},
      {"empty", "", false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    std::string err;
    EXPECT_EQ(pictureSize(c.bytes, w, h, err), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(w, c.width) << c.name;
      EXPECT_EQ(h, c.height) << c.name;
    } else {
      EXPECT_FALSE(err.empty()) << c.name;
    }
  }
}

TEST(PictureSize, ReadsARealJpegFile) {
  std::ifstream in(OVELSPIRE_SOURCE_ROOT "/tests/engine/net/data/blue_8x6.jpg", std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration.
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0;
  std::string err;
  // An unopened file would give an empty string, which is refused, so the test stops here.
  ASSERT_TRUE(pictureSize(file, w, h, err)) << err;
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 6);
}

}  // namespace
}  // namespace ov::test
