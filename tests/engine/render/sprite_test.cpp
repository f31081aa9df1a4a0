/*
 * Checks how sprites are cut from a picture and how they are read from scene JSON. A small
 * behaviour with sprite fields stands for a user of them: its description ties JSON keys to
 * members, the scene build fills these in, and the tests read them back from the live object or
 * look at the error text. The fixture writes a 37 x 23 gradient PNG whose red and green channels
 * give a pixel's column and file row, so a pixel's colour tells where it came from.
 */
#include "engine/render/sprite.h"

#include <gtest/gtest.h>

#include "picture_world.h"

namespace ov::test {
namespace {

// A behaviour with sprite fields, as the game's behaviours have them.
class Holder : public Behaviour {
 public:
  std::shared_ptr<Sprite> img;
  std::vector<std::shared_ptr<Sprite>> imgs;
  // Ties the JSON keys to the members. One is a single sprite and the other a list, so errors in
  // list elements can be tested too.
  static void describe(Describe<Holder>& d) {
    d.field("img", &Holder::img);
    d.field("imgs", &Holder::imgs);
  }
};

class Sprites : public PictureWorld {
 protected:
  void SetUp() override {
    // The base SetUp must run first: it creates the content root and the codec that writePNG uses.
    PictureWorld::SetUp();
    w.registry().add<Holder>("Holder");
    writePNG("art/odd.png", gradient(37, 23));
  }
  // The text is pasted in after a comma, so it must hold at least one JSON member. Build errors
  // are reported here without stopping the test, and the result may be null, so callers assert on
  // it before use.
  Holder* holderOf(const std::string& fields) {
    const std::string errors = build(R"({"objects": [{"name": "h", "components": [
        {"type": "Holder", )" + fields +
                                     "}]}]}");
    EXPECT_EQ(errors, "");
    GameObject* o = w.find("h");
    return o ? o->getComponent<Holder>() : nullptr;
  }
  // Builds the same scene but hands the error text back. A refused scene is not adopted, so its
  // object never enters the World.
  std::string errorsOf(const std::string& fields) {
    return build(R"({"objects": [{"name": "h", "components": [{"type": "Holder", )" + fields +
                 "}]}]}");
  }
};

// The local rectangle is the pixel size over pixels per unit, placed around the pivot: 37 / 100
// centred gives ±0.185. Pivot (1, 1) puts the whole sprite to the lower left of its origin, and 50
// pixels per unit doubles the size to 0.74 x 0.46. The second and third rectangles end exactly at
// the picture's far edges (18 + 19 = 37, 11 + 12 = 23), which is still allowed.
TEST_F(Sprites, CutFromAnOddSizedPictureHaveTheirWorldSizeAndPivot) {
  std::string err;
  auto tex = w.assets().get<Texture>(w, "art/odd.png", err);
  ASSERT_NE(tex, nullptr) << err;
  struct Case {
    PixelRect rect;
    Pivot pivot;
    float ppu;
    WorldRect local;
  } cases[] = {
      {{0, 0, 37, 23}, {}, 100, {-0.185f, -0.115f, 0.185f, 0.115f}},
      {{36, 22, 1, 1}, {0, 0}, 100, {0, 0, 0.01f, 0.01f}},
      {{18, 11, 19, 12}, {1, 1}, 100, {-0.19f, -0.12f, 0, 0}},
      {{0, 0, 37, 23}, {0.5f, 0}, 50, {-0.37f, 0, 0.37f, 0.46f}},
  };
  for (const Case& c : cases) {
    auto s = Sprite::create(tex, c.rect, c.pivot, c.ppu);
    ASSERT_NE(s, nullptr);
    const WorldRect r = s->localRect();
    EXPECT_NEAR(r.left, c.local.left, 1e-6) << c.rect.x << "," << c.rect.y;
    EXPECT_NEAR(r.bottom, c.local.bottom, 1e-6);
    EXPECT_NEAR(r.right, c.local.right, 1e-6);
    EXPECT_NEAR(r.top, c.local.top, 1e-6);
    EXPECT_NEAR(s->worldWidth(), c.rect.w / c.ppu, 1e-6);
    EXPECT_EQ(s->name(), "odd");
  }
}

// The first two miss by a single pixel: 30 + 8 = 38 in a width of 37, and 20 + 4 = 24 in a height
// of 23. Sprite::create only returns null, so the reason is read from spriteProblem with the same
// arguments.
TEST_F(Sprites, RefuseRectanglesOutsideThePicture) {
  auto tex = Texture::create(37, 23);
  struct Case {
    PixelRect rect;
    float ppu;
    const char* problem;
  } cases[] = {
      {{30, 0, 8, 10}, 100, "leaves the 37 x 23 picture"},
      {{0, 20, 5, 4}, 100, "leaves"},
      {{-1, 0, 5, 5}, 100, "leaves"},
      {{0, 0, 0, 5}, 100, "is empty"},
      {{0, 0, 5, 5}, 0, "pixels per unit"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sprite::create(tex, c.rect, {}, c.ppu), nullptr);
    EXPECT_NE(spriteProblem(tex.get(), c.rect, {}, c.ppu).find(c.problem), std::string::npos)
        << spriteProblem(tex.get(), c.rect, {}, c.ppu);
  }
  EXPECT_EQ(Sprite::create(nullptr, {0, 0, 1, 1}), nullptr);
}

TEST_F(Sprites, PathFieldIsTheWholePictureWithRowZeroAtTheBottom) {
  Holder* h = holderOf(R"("img": "art/odd.png")");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->img, nullptr);
  EXPECT_EQ(h->img->name(), "odd");
  EXPECT_EQ(h->img->rect(), (PixelRect{0, 0, 37, 23}));
  EXPECT_EQ(h->img->pivot(), (Pivot{0.5f, 0.5f}));
  // The file's last (bottom) row is the texture's row 0: its green channel was 22.
  const Color bottomLeft = h->img->texture()->getPixel(0, 0);
  // Adding 0.5 rounds to the nearest integer; a plain cast could turn a value just under 22 into
  // 21.
  EXPECT_EQ(static_cast<int>(bottomLeft.g * 255 + 0.5f), 22);
  const Color topRight = h->img->texture()->getPixel(36, 22);
  EXPECT_EQ(static_cast<int>(topRight.r * 255 + 0.5f), 36);
  EXPECT_EQ(static_cast<int>(topRight.g * 255 + 0.5f), 0);
}

TEST_F(Sprites, ObjectFieldCutsARectangleOfTheSharedTexture) {
  Holder* h = holderOf(R"("img": {"texture": "art/odd.png", "rect": [18, 11, 19, 12],
                                  "pivot": [0, 1], "name": "corner"},
                          "imgs": ["art/odd.png", null, {"texture": "art/odd.png"}])");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->img, nullptr);
  EXPECT_EQ(h->img->name(), "corner");
  EXPECT_EQ(h->img->rect(), (PixelRect{18, 11, 19, 12}));
  EXPECT_EQ(h->img->pivot(), (Pivot{0, 1}));
  ASSERT_EQ(h->imgs.size(), 3u);
  // A null entry keeps its slot, so later elements do not shift.
  EXPECT_EQ(h->imgs[1], nullptr);
  // One texture behind every sprite of one file: writing it changes them all.
  EXPECT_EQ(h->imgs[0]->texture(), h->img->texture());
  EXPECT_EQ(h->imgs[2]->texture(), h->img->texture());
}

TEST_F(Sprites, PixelsPerUnitComeFromTheConfig) {
  // SetUp has already registered the render module, so the value must be read when the sprite is
  // made. 37 pixels at 50 per unit are 0.74 units wide.
  w.config().set("engine.pixelsPerUnit", 50);
  Holder* h = holderOf(R"("img": "art/odd.png")");
  ASSERT_NE(h, nullptr);
  EXPECT_NEAR(h->img->worldWidth(), 0.74f, 1e-6);
}

TEST_F(Sprites, BadSpriteEntriesRefuseTheSceneWithTheirPlace) {
  writeText("art/garbage.png", "this is not a picture at all");
  Image ok = gradient(8, 8);
  writePNG("art/ok.png", ok);
  std::string png;
  {
    std::ifstream in((root / "art/ok.png").string(), std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  writeText("art/cut.png", png.substr(0, png.size() / 2));
  std::string flipped = png;
  // Changes the middle of the file only. The PNG signature and IHDR chunk fill the first 33 bytes
  // and IEND the last 12, so the file still starts and ends like a PNG and declares its size.
  for (size_t i = 40; i < flipped.size() - 12; ++i) flipped[i] = char(flipped[i] ^ 0x5A);
  writeText("art/corrupt.png", flipped);
  struct Case {
    const char* fields;
    const char* message;
  } cases[] = {
      {R"("img": "art/missing.png")", "no picture file 'art/missing.png'"},
      {R"("img": "art/garbage.png")", "not a PNG or JPEG"},
      {R"("img": "art/cut.png")", "cut.png"},
      {R"("img": "art/corrupt.png")", "corrupt.png"},
      {R"("img": {"texture": "art/odd.png", "rect": [30, 0, 10, 10]})", "leaves the 37 x 23"},
      {R"("img": {"texture": "art/odd.png", "rect": [0, 0, 1.5, 2]})", "rect:"},
      {R"("img": {"texture": "art/odd.png", "pivot": [0.5]})", "pivot:"},
      {R"("img": {"texture": "art/odd.png", "size": 3})", "unknown key 'size'"},
      {R"("img": {"rect": [0, 0, 1, 1]})", "texture: expected a picture path"},
      {R"("img": 7)", "expected a picture path or a sprite object"},
      {R"("imgs": ["art/odd.png", "art/garbage.png"])", "imgs: [1]"},
  };
  for (const Case& c : cases) {
    const std::string errors = errorsOf(c.fields);
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.fields << "\n  gave: " << errors;
    // Every message must also lead to the place in the scene: file, object and component. For a
    // list the element's index follows, as in "imgs: [1]".
    EXPECT_NE(errors.find("test.json: objects[0].components[0]."), std::string::npos) << errors;
  }
  EXPECT_EQ(w.find("h"), nullptr);
}

TEST_F(Sprites, PicturesNeedAnImageCodec) {
  // The fixture's own codec has already written the picture in SetUp, so the file exists and only
  // the World's codec is lacking.
  w.setImageCodec(nullptr);
  const std::string errors = errorsOf(R"("img": "art/odd.png")");
  EXPECT_NE(errors.find("no image codec"), std::string::npos) << errors;
}

}  // namespace
}  // namespace ov::test
