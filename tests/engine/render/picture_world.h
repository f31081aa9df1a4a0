// A World whose content root is a fresh temporary folder, with the SDL image codec plugged in,
// the render module registered and log echo off. Pictures are written at test time with the
// codec's own PNG encoder, so no binary fixtures live in the repository.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/register.h"
#include "engine/render/sprite_renderer.h"
#include "platform/codec/sdl_image_codec.h"

namespace ov::test {

// A w x h picture whose every pixel is distinct: red = x, green = y, blue = x + y, alpha 255.
inline Image gradient(int w, int h) {
  Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(row) * w + x) * 4];
      p[0] = uint8_t(x);
      p[1] = uint8_t(row);
      p[2] = uint8_t(x + row);
      p[3] = 255;
    }
  return img;
}

class PictureWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ov_pictures_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    codec = std::make_shared<SdlImageCodec>();
    w.setImageCodec(codec);
    w.assets().setRoots({root});
    w.device().setEcho(false);
    w.settings().openInMemory();
    registerRender(w);
  }
  void TearDown() override {
    w.shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Writes a PNG under the content root ("art/x.png").
  void writePNG(const std::string& path, const Image& img) {
    std::filesystem::create_directories((root / path).parent_path());
    std::string err;
    ASSERT_TRUE(codec->encodePNGFile(img, (root / path).string(), err)) << err;
  }
  void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream((root / path).string(), std::ios::binary) << text;
  }

  // Builds a scene from inline JSON and adopts it; on errors returns them joined.
  std::string build(const std::string& json) {
    Json doc;
    std::string err;
    if (!parseJsonText(json, doc, err)) return "bad test JSON: " + err;
    SceneBuild b = buildScene(w, doc, "test.json");
    std::string errors;
    for (auto& e : b.errors) errors += (errors.empty() ? "" : "\n") + e;
    if (b.ok())
      for (auto& r : b.roots) w.adopt(r);
    return errors;
  }

  std::filesystem::path root;
  std::shared_ptr<SdlImageCodec> codec;
  World w;
};

}  // namespace ov::test
