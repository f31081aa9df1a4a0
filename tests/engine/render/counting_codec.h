// A picture codec for tests that counts decodes and passes them to a real codec; with
// `refuse` set it fails every decode of bytes as a decoder would.
#pragma once

#include <memory>
#include <string>

#include "engine/core/image.h"

namespace ov::test {

class CountingCodec : public ImageCodec {
 public:
  explicit CountingCodec(std::shared_ptr<ImageCodec> inner) : inner_(std::move(inner)) {}
  bool decode(const std::string& bytes, Image& out, std::string& err) override {
    ++decodes;
    if (refuse) return err = "invalid compressed data", false;
    return inner_->decode(bytes, out, err);
  }
  bool decodeFile(const std::string& file, Image& out, std::string& err) override {
    ++decodes;
    return inner_->decodeFile(file, out, err);
  }
  bool encodePNGFile(const Image& image, const std::string& file, std::string& err) override {
    return inner_->encodePNGFile(image, file, err);
  }
  int decodes = 0;
  bool refuse = false;

 private:
  std::shared_ptr<ImageCodec> inner_;
};

}  // namespace ov::test
