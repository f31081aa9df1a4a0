// Http over the fake transport: when completions run, who owns a request, the error results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/config.h"
#include "engine/net/fake_http.h"
#include "engine/render/texture.h"
#include "net_fixture.h"
#include "platform/codec/sdl_image_codec.h"

namespace ov::test {
namespace {

// Drives Http through a transport that answers from a prepared table, so results depend on stepped
// frame time and not on a network. A test first tells the fake what each address returns, then
// starts a request and calls w.frame() until the completion is due. Results land in a slot or a
// captured local, which stays empty while nothing has completed. The picture tests add a real
// codec and a temporary directory, and the failures are told apart by their error text.
const std::string kUrl = "http://127.0.0.1:8089/records/main.txt";

class FakeHttp : public NetWorld {
 protected:
  void SetUp() override {
    NetWorld::SetUp();
    auto f = std::make_unique<FakeHttpTransport>();
    // The raw pointer is taken before the move, since f is empty afterwards. Http owns the
    // transport, so fake is for use only while that transport is installed.
    fake = f.get();
    Http::setTransport(w, std::move(f));
  }
  FakeHttpTransport* fake = nullptr;
};

// Writes what happens in a frame, to show where completions fall.
class Journal : public Behaviour {
 public:
  std::vector<std::string> lines;
  void onUpdate() override { lines.push_back("update"); }
};

TEST_F(FakeHttp, CompletionRunsInPhaseSixOfAFrameNeverInsideTheCall) {
  fake->answerText(kUrl, "a=on|b=off");
  auto& journal = w.create("journal").addComponent<Journal>();
  // The journal object's update comes first in the expected lines, so the completion has to run
  // after the updates of the same frame.
  Http::getText(*owner, kUrl, [&](HttpTextResult r) { journal.lines.push_back("done " + r.text); });
  EXPECT_TRUE(journal.lines.empty());
  w.frame(1 / 60.f);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"update", "done a=on|b=off"}));
  EXPECT_EQ(fake->requested(), std::vector<std::string>{kUrl});
}

TEST_F(FakeHttp, AnswerArrivesAfterItsDelayOfPolledTime) {
  fake->answerText(kUrl, "late", 0.5f);
  auto slot = getText(kUrl);
  // Four frames of 0.1 s make 0.4 s, short of the 0.5 s delay; the fifth frame below reaches it.
  for (int i = 0; i < 4; ++i) w.frame(0.1f);
  EXPECT_FALSE(slot->has_value());
  w.frame(0.1f);
  ASSERT_TRUE(slot->has_value());
  EXPECT_TRUE((*slot)->ok);
  EXPECT_EQ((*slot)->text, "late");
  EXPECT_EQ((*slot)->status, 200);
}

TEST_F(FakeHttp, DestroyedOwnerDropsItsRequestAndCancelsTheTransfer) {
  fake->answerText(kUrl, "x", 1);
  auto slot = getText(kUrl);
  w.frame(0.1f);
  w.destroy(owner->gameObject());
  // Two more seconds go well past the 1 s delay, so an empty slot means the request was dropped
  // and is not merely late.
  for (int i = 0; i < 20; ++i) w.frame(0.1f);
  EXPECT_FALSE(slot->has_value());
  EXPECT_EQ(fake->cancelled(), std::vector<std::string>{kUrl});
  EXPECT_EQ(fake->inFlight(), 0u);
  EXPECT_EQ(Http::of(w)->inFlight(), 0u);
}

TEST_F(FakeHttp, OwnerDestroyedByAnEarlierCompletionOfTheSameFrameGetsNothing) {
  fake->answerText(kUrl, "first");
  fake->answerText(kUrl + "?2", "second");
  auto& other = w.create("other").addComponent<Owner>();
  // Both answers are due in the same frame and this request was started first. Its completion
  // destroys the second owner, so ownership has to be checked just before each completion and not
  // once per frame.
  Http::getText(*owner, kUrl, [&](HttpTextResult) { w.destroy(other.gameObject()); });
  auto second = getText(kUrl + "?2", &other);
  w.frame(1 / 60.f);
  EXPECT_FALSE(second->has_value());
}

TEST_F(FakeHttp, DisabledOwnerOnAnInactiveObjectStillGetsItsCompletion) {
  fake->answerText(kUrl, "x");
  auto slot = getText(kUrl);
  // Ownership depends on the owner being alive. Being disabled or inactive does not drop the
  // request.
  owner->setEnabled(false);
  owner->gameObject().setActive(false);
  w.frame(1 / 60.f);
  EXPECT_TRUE(slot->has_value());
}

TEST_F(FakeHttp, CancelledRequestNeverCompletes) {
  fake->answerText(kUrl, "x", 0.2f);
  bool ran = false;
  HttpRequestId id = Http::getText(*owner, kUrl, [&](HttpTextResult) { ran = true; });
  // No frame has run yet, but the transfer must already be known to the transport, because its
  // address is expected in cancelled().
  Http::cancel(w, id);
  for (int i = 0; i < 5; ++i) w.frame(0.1f);
  EXPECT_FALSE(ran);
  EXPECT_EQ(fake->cancelled(), std::vector<std::string>{kUrl});
}

TEST_F(FakeHttp, CompletionMayStartTheNextRequest) {
  fake->answerText(kUrl, "http://127.0.0.1:8089/feeds/zone_b.xml");
  fake->answerText("http://127.0.0.1:8089/feeds/zone_b.xml", "<feed/>");
  std::optional<HttpTextResult> second;
  // The first answer's text is the address of the next request. Both lambdas write through
  // references to locals, which outlive the two frames below.
  Http::getText(*owner, kUrl, [&](HttpTextResult r) {
    Http::getText(*owner, r.text, [&](HttpTextResult r2) { second = std::move(r2); });
  });
  w.frame(1 / 60.f);
  EXPECT_FALSE(second.has_value());  // started during phase 6: answered next frame
  w.frame(1 / 60.f);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->text, "<feed/>");
}

struct ErrorCase {
  const char* name;
  std::string url;
  // Null where the case needs no prepared answer, as with an address refused for its scheme.
  std::function<void(FakeHttpTransport&)> answer;
  std::string error;  // a part of the expected reason
};

TEST_F(FakeHttp, EveryFailureIsAnErrorResultWithAReason) {
  // Low limits keep the cases small: 11 characters are one over the text cap, and an answer due
  // after 5 s misses the 1 s time limit.
  w.config().set("http.maxTextBytes", 10);
  w.config().set("http.timeout", 1);
  const ErrorCase cases[] = {
      {"file address", "file:///etc/passwd", nullptr, "only http and https"},
      {"ftp address", "ftp://127.0.0.1/x", nullptr, "only http and https"},
      {"no scheme", "127.0.0.1:8089/x", nullptr, "only http and https"},
      {"empty address", "", nullptr, "empty address"},
      {"no fake answer", kUrl + "?unknown", nullptr, "no fake answer"},
      {"transport error", kUrl + "?e",
       [](FakeHttpTransport& f) { f.answerError(kUrl + "?e", "Couldn't resolve host"); },
       "Couldn't resolve host"},
      {"404", kUrl + "?404",
       [](FakeHttpTransport& f) { f.answerStatus(kUrl + "?404", 404, "not here"); }, "HTTP 404"},
      {"500", kUrl + "?500", [](FakeHttpTransport& f) { f.answerStatus(kUrl + "?500", 500, ""); },
       "HTTP 500"},
      {"over the text cap", kUrl + "?big",
       [](FakeHttpTransport& f) { f.answerText(kUrl + "?big", std::string(11, 'x')); },
       "larger than 10 bytes"},
      {"slower than the time limit", kUrl + "?slow",
       [](FakeHttpTransport& f) { f.answerText(kUrl + "?slow", "x", 5); }, "timed out"},
      {"unreadable answer file", kUrl + "?file",
       [](FakeHttpTransport& f) { f.answerFile(kUrl + "?file", "/nonexistent/file.txt"); },
       "cannot read"},
      {"answer file that is a device", kUrl + "?zero",
       [](FakeHttpTransport& f) { f.answerFile(kUrl + "?zero", "/dev/zero"); },
       "not a regular file"},
  };
  for (const ErrorCase& c : cases) {
    // Calling an empty std::function would throw, so cases without an answer skip this.
    if (c.answer) c.answer(*fake);
    auto slot = getText(c.url);
    // Twelve frames give 1.2 s, enough for the 1 s time limit to strike but far too short for the
    // 5 s answer.
    for (int i = 0; i < 12 && !slot->has_value(); ++i) w.frame(0.1f);
    ASSERT_TRUE(slot->has_value()) << c.name;
    EXPECT_FALSE((*slot)->ok) << c.name;
    // An error result carries no text, even for the 404 case, whose answer has a body.
    EXPECT_TRUE((*slot)->text.empty()) << c.name;
    EXPECT_NE((*slot)->error.find(c.error), std::string::npos) << c.name << ": " << (*slot)->error;
  }
}

TEST_F(FakeHttp, TimeLimitEndsTheRequestAtTheLimitNotAtTheAnswer) {
  w.config().set("http.timeout", 0.3);
  fake->answerText(kUrl, "x", 5);
  auto slot = getText(kUrl);
  // Three frames reach the 0.3 s limit, while the answer is still more than 4 s away.
  for (int i = 0; i < 3; ++i) w.frame(0.1f);
  ASSERT_TRUE(slot->has_value());
  EXPECT_NE((*slot)->error.find("timed out"), std::string::npos);
}

// Uses the base fixture, which installs no transport. The failure still arrives as a completion,
// so callers need no separate path for it.
TEST_F(NetWorld, WithoutATransportEveryRequestFails) {
  auto slot = getText(kUrl);
  w.frame(1 / 60.f);
  ASSERT_TRUE(slot->has_value());
  EXPECT_EQ((*slot)->error, "no HTTP transport");
}

TEST(HttpWithoutSubsystem, RequestIsRefusedWithALogLine) {
  World w;
  w.device().setEcho(false);
  auto& o = w.create("o").addComponent<Owner>();
  // registerNet was not called for this world. The id 0 stands for a request that was not started.
  EXPECT_EQ(Http::getText(o, kUrl, [](HttpTextResult) {}), 0u);
  ASSERT_EQ(w.device().logLines().size(), 1u);
  EXPECT_NE(w.device().logLines()[0].find(kUrl), std::string::npos);
}

TEST_F(FakeHttp, ReplacingTheTransportFailsTheRequestsInFlight) {
  fake->answerText(kUrl, "x", 1);
  auto slot = getText(kUrl);
  // The new transport has no answers, so had the request moved over to it, the error would be a
  // different one. From here on fake must not be used.
  Http::setTransport(w, std::make_unique<FakeHttpTransport>());
  w.frame(1 / 60.f);
  ASSERT_TRUE(slot->has_value());
  EXPECT_EQ((*slot)->error, "transport replaced");
}

// ---- pictures ----

class FakeHttpPictures : public FakeHttp {
 protected:
  void SetUp() override {
    FakeHttp::SetUp();
    codec = std::make_shared<SdlImageCodec>();
    w.setImageCodec(codec);
    // The test's name is part of the path, so tests of one run do not share files.
    dir = std::filesystem::temp_directory_path() /
          ("ov_net_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  // Runs after a failed ASSERT too, so the pictures do not stay behind.
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A 3 x 2 picture with a different colour in every pixel, written as PNG.
  std::string writePng(const std::string& name, Image& image) {
    image.width = 3;
    image.height = 2;
    // Pixels are appended, so the image must come in empty. The last one, i = 5, is (200, 55, 7,
    // 255), and all six together make 24 bytes.
    for (int i = 0; i < 6; ++i)
      image.rgba.insert(image.rgba.end(), {uint8_t(40 * i), uint8_t(255 - 40 * i), 7, 255});
    std::string file = (dir / name).string(), err;
    // A fatal ASSERT needs a function returning void, so this one only records the failure.
    EXPECT_TRUE(codec->encodePNGFile(image, file, err)) << err;
    return file;
  }

  std::shared_ptr<SdlImageCodec> codec;
  std::filesystem::path dir;
};

TEST_F(FakeHttpPictures, PngAndJpegArriveDecoded) {
  Image expected;
  fake->answerFile("http://127.0.0.1/p.png", writePng("p.png", expected));
  fake->answerFile("http://127.0.0.1/b.jpg",
                   OVELSPIRE_SOURCE_ROOT "/tests/engine/net/data/blue_8x6.jpg");
  auto png = getImage("http://127.0.0.1/p.png");
  auto jpg = getImage("http://127.0.0.1/b.jpg");
  w.frame(1 / 60.f);
  ASSERT_TRUE(png->has_value() && jpg->has_value());
  ASSERT_TRUE((*png)->ok) << (*png)->error;
  EXPECT_EQ((*png)->image.width, 3);
  EXPECT_EQ((*png)->image.height, 2);
  // PNG is lossless, so the pixels must match byte for byte. For the lossy JPEG only the size is
  // compared.
  EXPECT_EQ((*png)->image.rgba, expected.rgba);
  ASSERT_TRUE((*jpg)->ok) << (*jpg)->error;
  EXPECT_EQ((*jpg)->image.width, 8);
  EXPECT_EQ((*jpg)->image.height, 6);
}

TEST_F(FakeHttpPictures, BadPicturesFailWithAReason) {
  Image image;
  std::string png = writePng("p.png", image);
  std::string bytes;
  {
    std::ifstream in(png, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string corrupt = bytes.substr(0, 33) + std::string(40, '\x33');  // header, then junk
  std::string huge = bytes;
  huge[16] = 0x7f;  // the header now claims a width of about 2^31
  w.config().set("http.maxImageBytes", 100000);
  struct Case {
    const char* name;
    std::string body;
    std::string error;
  } cases[] = {
      {"corrupt data after a good header", corrupt, "bad picture"},
      {"not a picture", "<html></html>", "not a PNG or JPEG"},
      {"header claiming a huge picture", huge, "outside 1..2048"},
      {"over the picture cap", std::string(100001, 'x'), "larger than 100000 bytes"},
  };
  for (const Case& c : cases) {
    fake->answerText("http://127.0.0.1/x", c.body);
    auto slot = getImage("http://127.0.0.1/x");
    w.frame(1 / 60.f);
    ASSERT_TRUE(slot->has_value()) << c.name;
    EXPECT_FALSE((*slot)->ok) << c.name;
    EXPECT_EQ((*slot)->image.rgba.size(), 0u) << c.name;
    EXPECT_NE((*slot)->error.find(c.error), std::string::npos) << c.name << ": " << (*slot)->error;
  }
}

TEST_F(FakeHttpPictures, SideCapComesFromTheConfig) {
  Image image;
  fake->answerFile("http://127.0.0.1/p.png", writePng("p.png", image));
  // Only the width of 3 breaks this limit; the height of 2 just fits.
  w.config().set("http.maxImageSide", 2);
  auto slot = getImage("http://127.0.0.1/p.png");
  w.frame(1 / 60.f);
  ASSERT_TRUE(slot->has_value());
  EXPECT_NE((*slot)->error.find("3x2 pixels is outside 1..2"), std::string::npos) << (*slot)->error;
}

// A w x h PNG of one colour, written with the codec.
std::string flatPng(SdlImageCodec& codec, const std::filesystem::path& file, int w, int h) {
  Image img{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 200)};
  std::string err;
  EXPECT_TRUE(codec.encodePNGFile(img, file.string(), err)) << err;
  return file.string();
}

TEST_F(FakeHttpPictures, DownloadedPicturesShareABudgetOfDecodedBytes) {
  // 64 x 64 pictures take 16 KiB each decoded; 40000 bytes hold two of them.
  w.config().set("http.pictureBudget", 40000);
  const std::string p = flatPng(*codec, dir / "p.png", 64, 64);
  fake->answerFile("http://127.0.0.1/p.png", p);
  std::string bytes;
  {
    std::ifstream in(p, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The same header over data that does not decode: takes nothing once it has failed.
  fake->answerText("http://127.0.0.1/bad.png", bytes.substr(0, 33) + std::string(40, '\x33'));
  auto first = getImage("http://127.0.0.1/p.png");
  auto bad = getImage("http://127.0.0.1/bad.png");
  auto second = getImage("http://127.0.0.1/p.png");
  w.frame(1 / 60.f);
  ASSERT_TRUE(first->has_value() && bad->has_value() && second->has_value());
  EXPECT_TRUE((*first)->ok) << (*first)->error;
  EXPECT_FALSE((*bad)->ok);
  EXPECT_TRUE((*second)->ok) << (*second)->error;
  EXPECT_EQ(Http::of(w)->pictureBytes(), 2u * 64 * 64 * 4);
  auto third = getImage("http://127.0.0.1/p.png");
  w.frame(1 / 60.f);
  ASSERT_TRUE(third->has_value());
  EXPECT_FALSE((*third)->ok);
  EXPECT_TRUE((*third)->image.rgba.empty());
  EXPECT_EQ((*third)->error,
            "picture of 64x64 pixels needs 16 KiB decoded, over the budget for downloaded "
            "pictures (39 KiB a run, 7 KiB left)");
  EXPECT_EQ(Http::of(w)->pictureBytes(), 2u * 64 * 64 * 4);
}

TEST_F(FakeHttpPictures, TheConfigMayLowerTheCapsButNeverRaiseThem) {
  Config c;
  c.set("http.maxImageSide", 8192);
  c.set("http.pictureBudget", 1e12);
  HttpLimits l = HttpLimits::fromConfig(c);
  EXPECT_EQ(l.maxImageSide, 2048);
  EXPECT_EQ(l.pictureBudget, size_t(32) << 20);
  EXPECT_FALSE(l.allowLocalAddresses);
  c.set("http.maxImageSide", 512);
  c.set("http.pictureBudget", 1000000);
  c.set("http.allowLocalAddresses", true);
  l = HttpLimits::fromConfig(c);
  EXPECT_EQ(l.maxImageSide, 512);
  EXPECT_EQ(l.pictureBudget, 1000000u);
  EXPECT_TRUE(l.allowLocalAddresses);
  // A picture of 2049 pixels a side is refused on its header, whatever the config says.
  w.config().set("http.maxImageSide", 100000);
  fake->answerFile("http://127.0.0.1/wide.png", flatPng(*codec, dir / "wide.png", 2049, 1));
  auto slot = getImage("http://127.0.0.1/wide.png");
  w.frame(1 / 60.f);
  ASSERT_TRUE(slot->has_value());
  EXPECT_NE((*slot)->error.find("2049x1 pixels is outside 1..2048"), std::string::npos)
      << (*slot)->error;
}

TEST_F(FakeHttpPictures, TheDecodedPixelsAreTheOnlyCopyFromDecoderToTexture) {
  // Remembers where the decoder put the pixels.
  struct Recording : ImageCodec {
    explicit Recording(std::shared_ptr<ImageCodec> r) : real(std::move(r)) {}
    bool decode(const std::string& bytes, Image& out, std::string& err) override {
      const bool ok = real->decode(bytes, out, err);
      at = out.rgba.data();
      return ok;
    }
    bool decodeFile(const std::string& f, Image& out, std::string& err) override {
      return real->decodeFile(f, out, err);
    }
    bool encodePNGFile(const Image& i, const std::string& f, std::string& err) override {
      return real->encodePNGFile(i, f, err);
    }
    std::shared_ptr<ImageCodec> real;
    const uint8_t* at = nullptr;
  };
  auto recording = std::make_shared<Recording>(codec);
  w.setImageCodec(recording);
  fake->answerFile("http://127.0.0.1/p.png", flatPng(*codec, dir / "p.png", 300, 200));
  std::shared_ptr<Texture> texture;
  Http::getImage(*owner, "http://127.0.0.1/p.png", [&texture](HttpImageResult r) {
    texture = Texture::fromImage(std::move(r.image));
  });
  w.frame(1 / 60.f);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(recording->at, nullptr);
  EXPECT_EQ(texture->rgba().data(), recording->at);
}

// This fixture sets no codec, and the file is a good JPEG, so the missing decoder is the one thing
// left to fail.
TEST_F(FakeHttp, PictureWithoutADecoderFails) {
  fake->answerFile("http://127.0.0.1/b.jpg",
                   OVELSPIRE_SOURCE_ROOT "/tests/engine/net/data/blue_8x6.jpg");
  auto slot = getImage("http://127.0.0.1/b.jpg");
  w.frame(1 / 60.f);
  ASSERT_TRUE(slot->has_value());
  EXPECT_EQ((*slot)->error, "no picture decoder");
}

TEST_F(FakeHttp, AReservedHostIsNeverRequestedOnceTheDeviceRefusesThem) {
  const std::string placeholder = "https://publisher.ovelspire.example/";
  fake->answerText(placeholder, "up");
  fake->answerText(kUrl, "a=on");
  w.device().setRefuseReservedHosts(true);
  auto refused = getText(placeholder);
  auto image = getImage("https://x.invalid/p.png");
  auto allowed = getText(kUrl);
  EXPECT_FALSE(refused->has_value());  // failures come in the frame, never inside the call
  w.frame(1 / 60.f);
  EXPECT_EQ(fake->requested(), std::vector<std::string>{kUrl});
  ASSERT_TRUE(refused->has_value() && image->has_value() && allowed->has_value());
  EXPECT_FALSE((*refused)->ok);
  EXPECT_EQ((*refused)->error,
            "not requested: publisher.ovelspire.example is a reserved name that never resolves");
  EXPECT_FALSE((*image)->ok);
  EXPECT_TRUE((*allowed)->ok);

  // Off (the default, as in scenarios): the placeholder goes to the transport like any host.
  w.device().setRefuseReservedHosts(false);
  auto again = getText(placeholder);
  w.frame(1 / 60.f);
  ASSERT_TRUE(again->has_value());
  EXPECT_TRUE((*again)->ok);
}

}  // namespace
}  // namespace ov::test
