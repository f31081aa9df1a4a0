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

uint32_t crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

std::string chunk(const std::string& type, const std::string& data) {
  std::string out;
  for (int s = 24; s >= 0; s -= 8) out += char((data.size() >> s) & 0xFF);
  const uint32_t crc = crc32(type + data);
  out += type + data;
  for (int s = 24; s >= 0; s -= 8) out += char((crc >> s) & 0xFF);
  return out;
}

// A PNG whose every chunk is whole and checks out, but whose image data is not a deflate
// stream: only the decoder itself can find it bad.
std::string pngWithBrokenData() {
  std::string ihdr = std::string("\0\0\0\x08\0\0\0\x06", 8) + std::string("\x08\x06\0\0\0", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
         chunk("IDAT", "\x78\x9c this is no deflate stream") + chunk("IEND", "");
}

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
  auto dropped = getImage(kJpeg);  // by the fixture's owner: its decode starts, held
  auto cancelled = std::make_shared<std::optional<HttpImageResult>>();
  HttpRequestId id =  // waits behind it on the one decoding thread
      Http::getImage(other, kJpeg, [cancelled](HttpImageResult r) { *cancelled = std::move(r); });
  ASSERT_TRUE(framesUntil([&] { return codec->waiting == 1 && Http::of(w)->inFlight() == 2; }, 10));
  EXPECT_GT(Http::of(w)->pictureBytes(), 0u);
  w.destroy(owner->gameObject());
  Http::cancel(w, id);
  for (int i = 0; i < 5; ++i) w.frame(1 / 60.f);  // returns: nothing waits on the gate
  EXPECT_EQ(Http::of(w)->inFlight(), 0u);
  codec->open();
  ASSERT_TRUE(framesUntil([&] { return Http::of(w)->decoder().pending() == 0; }, 10));
  w.frame(1 / 60.f);
  EXPECT_FALSE(dropped->has_value());
  EXPECT_FALSE(cancelled->has_value());
  // The queued one never reached the codec; both gave their share of the budget back.
  EXPECT_EQ(codec->waiting, 1);
  EXPECT_EQ(Http::of(w)->pictureBytes(), 0u);
}

TEST_F(BackgroundDecoding, EveryPictureDecodesOnTheSameLongLivedThread) {
  struct ThreadCodec : ImageCodec {
    bool decode(const std::string& bytes, Image& out, std::string& err) override {
      std::lock_guard<std::mutex> lock(m);
      threads.push_back(std::this_thread::get_id());
      return real.decode(bytes, out, err);
    }
    bool decodeFile(const std::string& f, Image& out, std::string& err) override {
      return real.decodeFile(f, out, err);
    }
    bool encodePNGFile(const Image& i, const std::string& f, std::string& err) override {
      return real.encodePNGFile(i, f, err);
    }
    SdlImageCodec real;
    std::mutex m;
    std::vector<std::thread::id> threads;
  };
  auto counting = std::make_shared<ThreadCodec>();
  w.setImageCodec(counting);
  // Good pictures and ones that fail to decode (the same JPEG with its scan's data cut away,
  // the end marker kept), one after another.
  const std::string jpeg = [] {
    std::ifstream in(OVELSPIRE_SOURCE_ROOT "/tests/engine/net/data/blue_8x6.jpg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const size_t scan = jpeg.rfind("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  const std::string broken = jpeg.substr(0, scan + 14) + "\xFF\xD9";  // SOS of 3 components
  fake->answerText("http://127.0.0.1/broken.jpg", broken);
  fake->answerText("http://127.0.0.1/broken.png", pngWithBrokenData());
  // Failed decodes leave nothing behind on the decoding thread either: LeakSanitizer checks
  // that when this test process ends.
  const char* urls[] = {kJpeg, "http://127.0.0.1/broken.jpg", "http://127.0.0.1/broken.png"};
  std::vector<std::shared_ptr<std::optional<HttpImageResult>>> slots;
  for (int i = 0; i < 6; ++i) {
    slots.push_back(getImage(urls[i % 3]));
    ASSERT_TRUE(framesUntil([&] { return slots.back()->has_value(); }, 10));
  }
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ((*slots[size_t(i)])->ok, i % 3 == 0) << i << ": " << (*slots[size_t(i)])->error;
  EXPECT_NE((*slots[1])->error.find("cannot decode JPEG"), std::string::npos) << (*slots[1])->error;
  EXPECT_NE((*slots[2])->error.find("cannot decode PNG"), std::string::npos) << (*slots[2])->error;
  ASSERT_EQ(counting->threads.size(), 6u);
  for (auto& t : counting->threads) EXPECT_EQ(t, counting->threads[0]);
  EXPECT_NE(counting->threads[0], std::this_thread::get_id());
  // Only the good ones keep their share of the budget.
  EXPECT_EQ(Http::of(w)->pictureBytes(), 2u * 8 * 6 * 4);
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
