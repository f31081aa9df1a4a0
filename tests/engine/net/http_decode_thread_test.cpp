// Downloaded pictures decoded on a thread of their own: the frames go on while a decode is
// stuck, the completion comes once it is done, and a dropped request never waits for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/net/fake_http.h"
#include "net_fixture.h"
#include "platform/codec/sdl_image_codec.h"

namespace ov::test {
namespace {

// The real codec behind a gate the test opens; counts the decodes that reached it.
class GatedCodec : public ImageCodec {
 public:
  bool decode(const std::string& bytes, Image& out, std::string& err) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting;
    open_.wait(lock, [this] { return opened_; });
    return real_.decode(bytes, out, err);
  }
  bool decodeFile(const std::string& f, Image& out, std::string& err) override {
    return real_.decodeFile(f, out, err);
  }
  bool encodePNGFile(const Image& i, const std::string& f, std::string& err) override {
    return real_.encodePNGFile(i, f, err);
  }
  void open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      opened_ = true;
    }
    open_.notify_all();
  }
  std::atomic<int> waiting{0};

 private:
  SdlImageCodec real_;
  std::mutex mutex_;
  std::condition_variable open_;
  bool opened_ = false;
};

class BackgroundDecoding : public NetWorld {
 protected:
  void SetUp() override {
    NetWorld::SetUp();
    auto f = std::make_unique<FakeHttpTransport>();
    fake = f.get();
    Http::setTransport(w, std::move(f));
    codec = std::make_shared<GatedCodec>();
    w.setImageCodec(codec);
    Http::setBackgroundDecoding(w, true);
    fake->answerFile(kJpeg, OVELSPIRE_SOURCE_ROOT "/tests/engine/net/data/blue_8x6.jpg");
  }
  void TearDown() override { codec->open(); }
  // Steps frames until `done` or `seconds` of real time; false when time ran out.
  bool framesUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      w.frame(1 / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static constexpr const char* kJpeg = "http://127.0.0.1/b.jpg";
  FakeHttpTransport* fake = nullptr;
  std::shared_ptr<GatedCodec> codec;
};

TEST_F(BackgroundDecoding, FramesGoOnWhileAPictureDecodesAndItArrivesWhenDone) {
  auto slot = getImage(kJpeg);
  // The decode is stuck behind the gate; every frame still returns.
  ASSERT_TRUE(framesUntil([&] { return codec->waiting == 1; }, 10));
  for (int i = 0; i < 30; ++i) w.frame(1 / 60.f);
  EXPECT_FALSE(slot->has_value());
  EXPECT_EQ(Http::of(w)->inFlight(), 1u);
  codec->open();
  ASSERT_TRUE(framesUntil([&] { return slot->has_value(); }, 10));
  ASSERT_TRUE((*slot)->ok) << (*slot)->error;
  EXPECT_EQ((*slot)->image.width, 8);
  EXPECT_EQ((*slot)->image.height, 6);
  EXPECT_EQ(Http::of(w)->inFlight(), 0u);
}

TEST_F(BackgroundDecoding, ADroppedRequestGetsNothingAndNoFrameWaitsForItsDecode) {
  auto& other = w.create("other").addComponent<Owner>();
  auto dropped = getImage(kJpeg);  // by the fixture's owner
  auto cancelled = std::make_shared<std::optional<HttpImageResult>>();
  HttpRequestId id =
      Http::getImage(other, kJpeg, [cancelled](HttpImageResult r) { *cancelled = std::move(r); });
  ASSERT_TRUE(framesUntil([&] { return codec->waiting == 2; }, 10));
  w.destroy(owner->gameObject());
  Http::cancel(w, id);
  for (int i = 0; i < 5; ++i) w.frame(1 / 60.f);  // returns: nothing waits on the gate
  EXPECT_EQ(Http::of(w)->inFlight(), 0u);
  codec->open();
  for (int i = 0; i < 30; ++i) {
    w.frame(1 / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(dropped->has_value());
  EXPECT_FALSE(cancelled->has_value());
}

TEST_F(BackgroundDecoding, HeaderChecksStillFailInTheFrameTheBytesArrive) {
  fake->answerText("http://127.0.0.1/x", "<html></html>");
  auto slot = getImage("http://127.0.0.1/x");
  w.frame(1 / 60.f);
  ASSERT_TRUE(slot->has_value());
  EXPECT_NE((*slot)->error.find("not a PNG or JPEG"), std::string::npos) << (*slot)->error;
  EXPECT_EQ(codec->waiting, 0);
}

}  // namespace
}  // namespace ov::test
