// Content pictures decode on first use: a scene's load reads sizes only, drawing decodes what
// is drawn, the first read, write or copy decodes the rest, and bad pictures still report:
// at load when the file shows it, at first use (a log line and a placeholder) when only the
// decoder can tell.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/render_system.h"
#include "picture_world.h"
#include "tests/engine/render/counting_codec.h"

namespace ov::test {
namespace {

class DeferredDecode : public PictureWorld {
 protected:
  void SetUp() override {
    PictureWorld::SetUp();
    counting = std::make_shared<CountingCodec>(codec);
    w.setImageCodec(counting);
    writePNG("art/shown.png", gradient(12, 10));
    writePNG("art/hidden.png", gradient(9, 7));
    writePNG("art/later.png", gradient(5, 4));
    writePNG("art/paint.png", gradient(6, 6));
  }
  std::shared_ptr<Texture> textureOf(const std::string& name) {
    return w.find(name)->getComponent<SpriteRenderer>()->materialTexture();
  }
  // What the platform does each frame: the pixels of every live renderer's texture.
  void draw() {
    for (SpriteRenderer* r : w.subsystem<RenderSystem>()->liveRenderers())
      if (auto t = r->materialTexture()) (void)t->rgba();
  }
  std::string readFile(const std::string& path) {
    std::ifstream in((root / path).string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::shared_ptr<CountingCodec> counting;
};

TEST_F(DeferredDecode, OnlyDrawnPicturesDecodeBeforeTheFirstFrameAndTheRestOnFirstUse) {
  ASSERT_EQ(build(R"({"objects": [
      {"name": "shown", "components": [{"type": "SpriteRenderer", "sprite": "art/shown.png"}]},
      {"name": "Gr2", "active": false, "children": [
          {"name": "hidden", "components": [{"type": "SpriteRenderer",
              "sprite": {"texture": "art/hidden.png", "rect": [1, 1, 4, 4]}}]},
          {"name": "later", "components": [{"type": "SpriteRenderer",
                                            "sprite": "art/later.png"}]}]}]})"),
            "");
  EXPECT_EQ(counting->decodes, 0);  // sizes come from the headers
  GameObject* group = w.find("Gr2");
  EXPECT_EQ(group, nullptr);  // finds see active objects only
  SpriteRenderer* hidden = nullptr;
  SpriteRenderer* later = nullptr;
  for (GameObject* o : w.objects()) {
    if (o->name() == "Gr2") group = o;
    if (o->name() == "hidden") hidden = o->getComponent<SpriteRenderer>();
    if (o->name() == "later") later = o->getComponent<SpriteRenderer>();
  }
  ASSERT_TRUE(group && hidden && later);
  const auto hiddenTexture = hidden->materialTexture();
  const auto laterTexture = later->materialTexture();
  EXPECT_EQ(hiddenTexture->width(), 9);
  EXPECT_EQ(hiddenTexture->height(), 7);
  EXPECT_EQ(hiddenTexture->name(), "hidden");
  EXPECT_EQ(hidden->sprite->rect(), (PixelRect{1, 1, 4, 4}));

  w.frame(1.0f / 60);
  draw();
  EXPECT_EQ(counting->decodes, 1);
  EXPECT_TRUE(textureOf("shown")->decoded());
  EXPECT_FALSE(hiddenTexture->decoded());
  EXPECT_FALSE(laterTexture->decoded());
  // Row 0 is the bottom row: stored row 9 of the gradient.
  EXPECT_EQ(textureOf("shown")->getPixel(3, 0), (Color{3 / 255.0f, 9 / 255.0f, 12 / 255.0f, 1}));

  // A read of a picture never drawn decodes it, and only it.
  const Color c = hiddenTexture->getPixel(2, 6);  // stored row 0
  EXPECT_EQ(c, (Color{2 / 255.0f, 0, 2 / 255.0f, 1}));
  EXPECT_EQ(counting->decodes, 2);
  EXPECT_FALSE(laterTexture->decoded());

  // Showing the group draws, and so decodes, the last one; nothing decodes twice.
  group->setActive(true);
  w.frame(1.0f / 60);
  draw();
  draw();
  EXPECT_EQ(counting->decodes, 3);
  EXPECT_TRUE(laterTexture->decoded());
  EXPECT_EQ(laterTexture->rgba(), gradient(5, 4).rgba);
  EXPECT_EQ(laterTexture->revision(), 1u);  // the first upload still sends it whole
  EXPECT_EQ(laterTexture->dirtyRect(), laterTexture->bounds());
}

TEST_F(DeferredDecode, EveryPixelAccessDecodesFirst) {
  // Each entry point on a picture of its own, fresh from the store.
  struct Case {
    const char* name;
    std::function<void(Texture&)> use;
  } cases[] = {
      {"getPixels", [](Texture& t) { EXPECT_EQ(t.getPixels().size(), 36u); }},
      {"setPixel",
       [](Texture& t) {
         t.setPixel(0, 5, {1, 0, 0, 1});
         EXPECT_EQ(t.getPixel(1, 5), (Color{1 / 255.0f, 0, 1 / 255.0f, 1}));  // neighbour kept
       }},
      {"copyRegion",
       [](Texture& t) {
         std::vector<uint8_t> out;
         t.copyRegion({0, 5, 2, 1}, out);
         EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 255, 1, 0, 1, 255}));
       }},
      {"toImage", [](Texture& t) { EXPECT_EQ(t.toImage().rgba, gradient(6, 6).rgba); }},
      {"clone", [](Texture& t) { EXPECT_EQ(t.clone()->rgba(), gradient(6, 6).rgba); }},
  };
  for (const Case& c : cases) {
    std::string err;
    auto t = AssetTraits<Texture>::load(w, (root / "art/paint.png").string(), err);
    ASSERT_TRUE(t) << err;
    const int before = counting->decodes;
    c.use(*t);
    EXPECT_TRUE(t->decoded()) << c.name;
    EXPECT_EQ(counting->decodes, before + 1) << c.name;
  }

  // Writing every pixel needs no decode: they are all replaced.
  std::string err;
  auto t = AssetTraits<Texture>::load(w, (root / "art/paint.png").string(), err);
  ASSERT_TRUE(t) << err;
  const int before = counting->decodes;
  ASSERT_TRUE(t->setPixels(std::vector<Color>(36, Color{0, 0, 1, 1})));
  EXPECT_TRUE(t->decoded());
  EXPECT_EQ(counting->decodes, before);
  EXPECT_EQ(t->getPixel(4, 4), (Color{0, 0, 1, 1}));
}

TEST_F(DeferredDecode, OwnTextureOfAnUndrawnPictureCopiesItsDecodedPixels) {
  ASSERT_EQ(build(R"({"objects": [
      {"name": "mask", "components": [{"type": "SpriteRenderer", "sprite":
          {"texture": "art/paint.png", "rect": [1, 1, 4, 4]}}]}]})"),
            "");
  SpriteRenderer& mask = *w.find("mask")->getComponent<SpriteRenderer>();
  const auto loaded = mask.sprite->texture();
  ASSERT_FALSE(loaded->decoded());
  auto own = mask.ownTexture();
  ASSERT_NE(own, loaded);
  EXPECT_EQ(counting->decodes, 1);  // the loaded picture, once; the copy needs none
  EXPECT_TRUE(own->decoded());
  EXPECT_EQ(own->rgba(), gradient(6, 6).rgba);
  own->setPixel(2, 2, {0, 0, 0, 0});
  own->apply();
  EXPECT_EQ(loaded->getPixel(2, 2), (Color{2 / 255.0f, 3 / 255.0f, 5 / 255.0f, 1}));
  EXPECT_EQ(mask.sprite->rect(), (PixelRect{1, 1, 4, 4}));
  EXPECT_EQ(counting->decodes, 1);
}

TEST_F(DeferredDecode, DamagedOrCutFilesFailAtLoadWithoutADecode) {
  const std::string png = readFile("art/shown.png");
  std::string flipped = png;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x01);  // one bit
  writeText("art/flipped.png", flipped);
  writeText("art/cut.png", png.substr(0, png.size() - 5));  // IEND's CRC cut off
  writeText("art/noend.png", png.substr(0, png.size() - 12));
  writeText("art/text.png", "not a picture");
  const std::string jpeg = [] {
    std::ifstream in(OVELSPIRE_SOURCE_ROOT "/tests/engine/net/data/blue_8x6.jpg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_GT(jpeg.size(), 100u);
  writeText("art/whole.jpg", jpeg);
  writeText("art/cut.jpg", jpeg.substr(0, jpeg.size() - 3));  // in its scan
  writeText("art/early.jpg", jpeg.substr(0, 200));            // before it
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"art/flipped.png", "fails its CRC"},
      {"art/cut.png", "cut short inside a chunk"},
      {"art/noend.png", "cut short inside a chunk"},
      {"art/text.png", "not a PNG or JPEG"},
      {"art/cut.jpg", "no end marker"},
      {"art/early.jpg", "cut short before its scan"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(assetsOf(w).get<Texture>(w, c.path, err), nullptr) << c.path;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.path << ": " << err;
    EXPECT_NE(err.find(c.path), std::string::npos) << err;
    const std::string errors = build(std::string(R"({"objects": [{"name": "h", "components":
        [{"type": "SpriteRenderer", "sprite": ")") +
                                     c.path + "\"}]}]}");
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  }
  EXPECT_EQ(w.find("h"), nullptr);
  EXPECT_EQ(counting->decodes, 0);

  // The whole JPEG loads and decodes to its header's size.
  std::string err;
  auto t = assetsOf(w).get<Texture>(w, "art/whole.jpg", err);
  ASSERT_TRUE(t) << err;
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(t->height(), 6);
  const Color c = t->getPixel(4, 3);
  EXPECT_GT(c.b, c.r + 0.3f);  // blue
  EXPECT_GT(c.b, c.g + 0.3f);
}

TEST_F(DeferredDecode, PicturesOverTheRenderersSideLimitAreRefusedAtLoadWithFileAndPlace) {
  // Small files (one colour compresses well) whose pictures the renderers cannot draw.
  writePNG("art/wide.png", Image{4097, 2, std::vector<uint8_t>(4097u * 2 * 4, 90)});
  writePNG("art/edge.png", Image{4096, 2, std::vector<uint8_t>(4096u * 2 * 4, 90)});
  std::string err;
  EXPECT_EQ(assetsOf(w).get<Texture>(w, "art/wide.png", err), nullptr);
  EXPECT_EQ(err, "picture '" + (root / "art/wide.png").string() +
                     "' is 4097 x 2 pixels, larger than the renderer's limit of 4096 a side");
  const std::string errors = build(R"({"objects": [{"name": "h", "components":
      [{"type": "SpriteRenderer", "sprite": "art/wide.png"}]}]})");
  EXPECT_NE(errors.find("test.json: objects[0].components[0].sprite"), std::string::npos) << errors;
  EXPECT_NE(errors.find("larger than the renderer's limit of 4096"), std::string::npos) << errors;
  EXPECT_EQ(w.find("h"), nullptr);
  EXPECT_NE(assetsOf(w).get<Texture>(w, "art/edge.png", err), nullptr) << err;
  EXPECT_EQ(counting->decodes, 0);  // refused on its header
}

TEST_F(DeferredDecode, APictureOnlyTheDecoderRefusesIsLoggedOnceAndDrawnAsAPlaceholder) {
  counting->refuse = true;
  ASSERT_EQ(build(R"({"objects": [
      {"name": "shown", "components": [{"type": "SpriteRenderer", "sprite": "art/shown.png"}]}]})"),
            "");
  const auto t = textureOf("shown");
  EXPECT_TRUE(w.device().logLines().empty());
  draw();
  draw();
  EXPECT_EQ(counting->decodes, 1);
  const std::string line = "picture '" + (root / "art/shown.png").string() +
                           "' cannot be decoded (invalid compressed data): drawn as a placeholder";
  EXPECT_EQ(w.device().logLines(), std::vector<std::string>{line});
  // Its size is kept, every pixel is opaque, and the squares alternate every 8 pixels.
  ASSERT_EQ(t->rgba().size(), 12u * 10 * 4);
  const Color plum = t->getPixel(0, 9), white = t->getPixel(8, 9);
  EXPECT_EQ(plum, (Color{0x5A / 255.0f, 0x2A / 255.0f, 0x52 / 255.0f, 1}));
  EXPECT_EQ(white, (Color{1, 1, 1, 1}));
  EXPECT_EQ(t->getPixel(8, 1), plum);
}

TEST_F(DeferredDecode, ADeferredPictureOutlivingItsWorldStillDecodesQuietly) {
  std::shared_ptr<Texture> kept;
  {
    World other;
    other.setImageCodec(counting);
    other.assets().setRoots({root});
    other.device().setEcho(false);
    std::string err;
    kept = assetsOf(other).get<Texture>(other, "art/shown.png", err);
    ASSERT_TRUE(kept) << err;
  }
  counting->refuse = true;  // the report has no World to go to
  EXPECT_EQ(kept->rgba().size(), 12u * 10 * 4);
  EXPECT_EQ(counting->decodes, 1);
}

}  // namespace
}  // namespace ov::test
