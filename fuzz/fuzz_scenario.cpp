// Fuzzes the scenario parser: every line is split, and the script runs against the game's
// World with a frame limit, so that a long but valid wait is no hang.
#include <map>

#include "fuzz_support.h"
#include "platform/headless/scenario.h"

namespace {

// The game's pictures decoded once for the whole run: each input gets a fresh World, whose
// own caches start empty, and decoding the same content files again is no part of the test.
class CachedFiles : public ov::ImageCodec {
 public:
  explicit CachedFiles(std::shared_ptr<ov::ImageCodec> real) : real_(std::move(real)) {}
  bool decode(const std::string& bytes, ov::Image& out, std::string& err) override {
    return real_->decode(bytes, out, err);
  }
  bool decodeFile(const std::string& file, ov::Image& out, std::string& err) override {
    auto it = files_.find(file);
    if (it == files_.end()) {
      Entry e;
      e.ok = real_->decodeFile(file, e.image, e.err);
      it = files_.emplace(file, std::move(e)).first;
    }
    out = it->second.image;
    err = it->second.err;
    return it->second.ok;
  }
  bool encodePNGFile(const ov::Image& image, const std::string& file, std::string& err) override {
    return real_->encodePNGFile(image, file, err);
  }

 private:
  struct Entry {
    bool ok = false;
    ov::Image image;
    std::string err;
  };
  std::shared_ptr<ov::ImageCodec> real_;
  std::map<std::string, Entry> files_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ov;
  const std::string text(reinterpret_cast<const char*>(data), size);
  splitScenarioLine(text);
  auto world = fuzz::gameWorld();
  static auto pictures = std::make_shared<CachedFiles>(world->sharedImageCodec());
  world->setImageCodec(pictures);
  ScenarioRunner runner(*world);
  runner.setFrameLimit(300);
  runner.setQuiet(true);
  runner.runText(text, "fuzz.scn");
  world->shutdown();
  return 0;
}
