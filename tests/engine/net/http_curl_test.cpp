// Http over libcurl against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "local_server.h"
#include "net_fixture.h"
#include "platform/codec/sdl_image_codec.h"
#include "platform/curl/curl_transport.h"

namespace ov::test {
namespace {

// Reads in binary so that picture bytes are left as they are. A file that can't be opened gives an
// empty string.
std::string readFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 4 x 4 picture, each pixel a different colour, as PNG bytes.
std::string pngBytes(SdlImageCodec& codec, Image& image) {
  image.width = image.height = 4;
  // Red climbs by 16 a pixel while blue falls by 16, from (0, 90, 255) to (240, 90, 15), so a
  // swapped channel or pixel would show. The caller keeps `image` to compare with the decoded
  // download.
  for (int i = 0; i < 16; ++i)
    image.rgba.insert(image.rgba.end(), {uint8_t(i * 16), 90, uint8_t(255 - i * 16), 255});
  // The process id keeps test processes that run at the same time from sharing the file.
  auto file = std::filesystem::temp_directory_path() /
              ("ov_net_curl_" + std::to_string(::getpid()) + ".png");
  std::string err;
  EXPECT_TRUE(codec.encodePNGFile(image, file.string(), err)) << err;
  std::string bytes = readFile(file.string());
  std::filesystem::remove(file);
  return bytes;
}

class CurlHttp : public NetWorld {
 protected:
  void SetUp() override {
    NetWorld::SetUp();
    auto t = std::make_unique<CurlHttpTransport>();
    curl = t.get();
    Http::setTransport(w, std::move(t));
    codec = std::make_shared<SdlImageCodec>();
    w.setImageCodec(codec);
    w.config().set("http.maxTextBytes", 1000);
    w.config().set("http.maxImageBytes", 20000);
    w.config().set("http.timeout", 5);
    w.config().set("http.allowLocalAddresses", true);  // the server is on 127.0.0.1

    png = pngBytes(*codec, pngImage);
    auto& s = server.server;
    s.Get("/hello.txt", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("hello|from=127.0.0.1", "text/plain");
    });
    s.Get("/big.txt", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(1001, 'x'), "text/plain");
    });
    s.Get("/big-chunked.txt", [](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 3000) {
          sink.done();
          return true;
        }
        std::string chunk(500, 'y');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    s.Get("/endless.html", [](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
        std::string chunk(4096, 'z');
        return sink.write(chunk.data(), chunk.size());  // until the client goes away
      });
    });
    s.Get("/missing-page.html", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content(std::string(5000, 'n'), "text/html");
    });
    s.Get("/slow.txt", [this](const httplib::Request&, httplib::Response& r) {
      server.holdUntilReleased();
      r.set_content("too late", "text/plain");
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
      r.set_redirect("file:///etc/hostname");
    });
    s.Get("/to-hello", [this](const httplib::Request&, httplib::Response& r) {
      r.set_redirect(server.url("/hello.txt"));
    });
    // Redirects to addresses the policy refuses, whatever the config says.
    s.Get("/to-metadata", [](const httplib::Request&, httplib::Response& r) {
      r.set_redirect("http://169.254.169.254/latest/meta-data/");
    });
    s.Get("/to-unspecified", [this](const httplib::Request&, httplib::Response& r) {
      r.set_redirect("http://0.0.0.0:" + std::to_string(server.port()) + "/hello.txt");
    });
    s.Get("/to-multicast", [](const httplib::Request&, httplib::Response& r) {
      r.set_redirect("http://[ff02::1]/");
    });
    s.Get("/to-user-info", [this](const httplib::Request&, httplib::Response& r) {
      r.set_redirect("http://user:secret@127.0.0.1:" + std::to_string(server.port()) +
                     "/counted.txt");
    });
    s.Get("/counted.txt", [this](const httplib::Request&, httplib::Response& r) {
      ++counted;
      r.set_content("counted", "text/plain");
    });
    s.Get(R"(/loop/(\d+))", [this](const httplib::Request& q, httplib::Response& r) {
      r.set_redirect(server.url("/loop/" + std::to_string(std::stoi(q.matches[1]) + 1)));
    });
    s.Get("/pic.png", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(png, "image/png");
    });
    s.Get("/pic.jpg", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(readFile(OVELSPIRE_SOURCE_ROOT "/tests/engine/net/data/blue_8x6.jpg"),
                    "image/jpeg");
    });
    s.Get("/corrupt.png", [this](const httplib::Request&, httplib::Response& r) {
      std::string bad = png.substr(0, 33) + std::string(64, '\x33');
      r.set_content(bad, "image/png");
    });
    server.start();
  }
  void TearDown() override {
    Http::setTransport(w, nullptr);  // closes kept-alive connections before the server stops
    server.stop();
  }

  LocalServer server;
  std::atomic<int> counted{0};  // requests that reached /counted.txt
  CurlHttpTransport* curl = nullptr;
  std::shared_ptr<SdlImageCodec> codec;
  Image pngImage;
  std::string png;
};

struct TextCase {
  const char* name;
  std::string path;  // on the local server, or a whole address when it has "://"
  float timeout;
  bool ok;
  std::string expect;  // the text when ok, else a part of the reason
};

TEST_F(CurlHttp, TextDownloadsAndTheirFailures) {
  // Nothing listens on this port. The expected "onnect" leaves out the first letter so that it
  // matches in either case.
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
  const TextCase cases[] = {
      {"text", "/hello.txt", 5, true, "hello|from=127.0.0.1"},
      {"redirect to http is followed", "/to-hello", 5, true, "hello|from=127.0.0.1"},
      {"404", "/missing.txt", 5, false, "HTTP 404"},
      {"refused connection", refused, 5, false, "onnect"},
      {"server slower than the time limit", "/slow.txt", 0.3f, false, "timed out"},
      {"body over the cap, length declared", "/big.txt", 5, false, "larger than 1000 bytes"},
      {"body over the cap, chunked", "/big-chunked.txt", 5, false, "larger than 1000 bytes"},
      {"redirect to a file address", "/to-file", 5, false, "file"},
      {"more than 5 redirects", "/loop/0", 5, false, "redirect"},
  };
  for (const TextCase& c : cases) {
    // Set anew for each case, or the 0.3 s of the slow case would carry over to those after it.
    w.config().set("http.timeout", c.timeout);
    std::string url = c.path.find("://") != std::string::npos ? c.path : server.url(c.path);
    auto slot = getText(url);
    ASSERT_TRUE(pumpFor(slot)) << c.name;
    // The slot points to an optional, hence two steps to the result; pumpFor() has made sure that
    // it is filled.
    const HttpTextResult& r = **slot;
    EXPECT_EQ(r.ok, c.ok) << c.name << ": " << r.error;
    EXPECT_EQ(r.url, url) << c.name;
    if (c.ok) {
      EXPECT_EQ(r.text, c.expect) << c.name;
      EXPECT_EQ(r.status, 200) << c.name;
    } else {
      // A failed download hands over no partial text, even if some of the body had come before the
      // cap was passed.
      EXPECT_TRUE(r.text.empty()) << c.name;
      EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
    }
  }
  // The failed and cut off transfers must have left the transport too.
  EXPECT_EQ(curl->inFlight(), 0u);
}

// A status-only request (the probe) ends at the headers: a body over the text cap, declared or
// endless, is an answer like any other, and no body is kept; the status and the time limits
// still decide.
TEST_F(CurlHttp, AStatusOnlyRequestEndsAtTheHeadersWhateverTheBody) {
  const TextCase cases[] = {
      {"short page", "/hello.txt", 5, true, ""},
      {"declared length over the cap", "/big.txt", 5, true, ""},
      {"chunked, over the cap", "/big-chunked.txt", 5, true, ""},
      {"endless page", "/endless.html", 5, true, ""},
      {"followed redirect", "/to-hello", 5, true, ""},
      {"404 with a long page", "/missing-page.html", 5, false, "HTTP 404"},
      {"headers later than the time limit", "/slow.txt", 0.3f, false, "timed out"},
  };
  for (const TextCase& c : cases) {
    w.config().set("http.timeout", c.timeout);
    const auto start = std::chrono::steady_clock::now();
    auto slot = getStatus(server.url(c.path));
    ASSERT_TRUE(pumpFor(slot)) << c.name;
    const HttpTextResult& r = **slot;
    EXPECT_EQ(r.ok, c.ok) << c.name << ": " << r.error;
    EXPECT_EQ(r.status, c.ok ? 200 : c.path == "/slow.txt" ? 0 : 404) << c.name;
    EXPECT_TRUE(r.text.empty()) << c.name;
    if (!c.ok) {
      EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3)
        << c.name;
  }
  server.release();
  EXPECT_EQ(curl->inFlight(), 0u);
}

TEST_F(CurlHttp, TheAddressPolicyHoldsOnTheAddressConnectedToAndOnEveryRedirectHop) {
  const std::string port = std::to_string(server.port());
  struct Case {
    const char* name;
    std::string url;
    bool allowLocal;
    bool ok;
    std::string expect;  // the text when ok, else a part of the reason
  } cases[] = {
      {"loopback, shipped config", server.url("/counted.txt"), false, false,
       "address 127.0.0.1 is loopback (http.allowLocalAddresses is off): never connected to"},
      // A name is judged by what it resolves to: 127.0.0.1, or ::1 first on some machines.
      {"a name for loopback, shipped config", "http://localhost:" + port + "/counted.txt", false,
       false, "is loopback (http.allowLocalAddresses is off)"},
      {"a name for loopback, local config", "http://localhost:" + port + "/hello.txt", true, true,
       "hello|from=127.0.0.1"},
      {"redirect to the metadata service", server.url("/to-metadata"), true, false,
       "address 169.254.169.254 is link-local: never connected to"},
      {"redirect to 0.0.0.0", server.url("/to-unspecified"), true, false,
       "address 0.0.0.0 is unspecified"},
      {"redirect to multicast", server.url("/to-multicast"), true, false,
       "address ff02::1 is multicast"},
      {"redirect to an address with user info", server.url("/to-user-info"), true, false,
       "an address with user info"},
      {"user info in the address itself", "http://user:secret@127.0.0.1:" + port + "/counted.txt",
       true, false, "an address with user info"},
  };
  for (const Case& c : cases) {
    w.config().set("http.allowLocalAddresses", c.allowLocal);
    auto slot = getText(c.url);
    ASSERT_TRUE(pumpFor(slot)) << c.name;
    const HttpTextResult& r = **slot;
    EXPECT_EQ(r.ok, c.ok) << c.name << ": " << r.error;
    if (c.ok)
      EXPECT_EQ(r.text, c.expect) << c.name;
    else
      EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
    EXPECT_EQ(r.error.find("secret"), std::string::npos) << "a password in the reason";
  }
  EXPECT_EQ(counted, 0) << "a refused request reached the server";
  EXPECT_EQ(curl->inFlight(), 0u);
}

TEST_F(CurlHttp, RedirectToAFileAddressNeverReadsTheFile) {
  auto slot = getText(server.url("/to-file"));
  ASSERT_TRUE(pumpFor(slot));
  EXPECT_FALSE((*slot)->ok);
  // This is libcurl's wording for a protocol it may not use, so the redirect was turned down for
  // its scheme and not because opening the file failed.
  EXPECT_NE((*slot)->error.find("not supported or disabled"), std::string::npos) << (*slot)->error;
}

TEST_F(CurlHttp, PicturesArriveDecoded) {
  auto p = getImage(server.url("/pic.png"));
  auto j = getImage(server.url("/pic.jpg"));
  // Both pictures are on their way at once, and either may finish first.
  ASSERT_TRUE(pumpUntil([&] { return p->has_value() && j->has_value(); }));
  ASSERT_TRUE((*p)->ok) << (*p)->error;
  EXPECT_EQ((*p)->image.width, 4);
  EXPECT_EQ((*p)->image.height, 4);
  // PNG loses nothing, so the pixels must match byte for byte; JPEG does not keep exact values,
  // hence the margin below.
  EXPECT_EQ((*p)->image.rgba, pngImage.rgba);
  ASSERT_TRUE((*j)->ok) << (*j)->error;
  EXPECT_EQ((*j)->image.width, 8);
  EXPECT_EQ((*j)->image.height, 6);
  // A flat blue JPEG decodes to about that blue.
  EXPECT_NEAR((*j)->image.rgba[0], 0x33, 8);
  EXPECT_NEAR((*j)->image.rgba[2], 0xcc, 8);
}

// Three stages fail in turn: the decoder on damaged data, the check of the format on a body that
// is text, and the HTTP status before the body matters.
TEST_F(CurlHttp, BadPicturesFailWithAReason) {
  struct Case {
    const char* path;
    std::string error;
  } cases[] = {
      {"/corrupt.png", "bad picture"},
      {"/hello.txt", "not a PNG or JPEG"},
      {"/missing.png", "HTTP 404"},
  };
  for (const Case& c : cases) {
    auto slot = getImage(server.url(c.path));
    ASSERT_TRUE(pumpFor(slot)) << c.path;
    EXPECT_FALSE((*slot)->ok) << c.path;
    EXPECT_NE((*slot)->error.find(c.error), std::string::npos) << c.path << ": " << (*slot)->error;
  }
}

TEST_F(CurlHttp, OwnerDestroyedMidTransferCancelsItAndNoCompletionRuns) {
  bool ran = false;
  Http::getText(*owner, server.url("/slow.txt"), [&](HttpTextResult) { ran = true; });
  // Gives the request time to get under way, so that the destruction hits a running transfer and
  // not one still to begin.
  for (int i = 0; i < 10; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(curl->inFlight(), 1u);
  w.destroy(owner->gameObject());
  w.frame(1 / 60.f);
  EXPECT_EQ(curl->inFlight(), 0u);
  EXPECT_EQ(Http::of(w)->inFlight(), 0u);
  // Now the server answers. The frames that follow would let a late completion run if the request
  // had only been forgotten and not cancelled.
  server.release();
  for (int i = 0; i < 30; ++i) w.frame(1 / 60.f);
  EXPECT_FALSE(ran);
}

TEST_F(CurlHttp, ConnectionsPerHostAreCappedAndWaitingRequestsStillComplete) {
  // At most two connections to a host, so two of the six requests reach the server and four have
  // to wait.
  Http::setTransport(w, std::make_unique<CurlHttpTransport>(2));
  int done = 0;
  HttpRequestId first = 0;
  for (int i = 0; i < 6; ++i) {
    HttpRequestId id = Http::getText(*owner, server.url("/slow.txt"), [&](HttpTextResult r) {
      EXPECT_TRUE(r.ok) << r.error;
      ++done;
    });
    if (i == 0) first = id;
  }
  ASSERT_TRUE(pumpUntil([&] { return server.held() == 2; }));
  // Gives a third request the time to show up, if the cap did not hold.
  for (int i = 0; i < 30; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(server.held(), 2);  // the other four wait for a connection
  Http::cancel(w, first);       // frees a connection for a waiting request
  // The count goes from 2 to 3 as a waiting request gets the freed place; the cancelled one still
  // counts on the server's side.
  ASSERT_TRUE(pumpUntil([&] { return server.held() == 3; }));
  server.release();
  // Five and not six, as the cancelled request never reports back.
  ASSERT_TRUE(pumpUntil([&] { return done == 5; }));
  EXPECT_EQ(Http::of(w)->inFlight(), 0u);
}

TEST_F(CurlHttp, ARequestWaitingForAConnectionKeepsItsOwnTimeLimitAndSaysWhy) {
  Http::setTransport(w, std::make_unique<CurlHttpTransport>(1));
  auto slow = getText(server.url("/slow.txt"));  // holds the host's only connection
  ASSERT_TRUE(pumpUntil([&] { return server.held() == 1; }));
  // Set after the slow request began, which therefore keeps its 5 s. The connect limit is the
  // shorter one, so a request wrongly held to it while waiting would fail at 0.5 s.
  w.config().set("http.connectTimeout", 0.5);
  w.config().set("http.timeout", 1.5);
  const auto started = std::chrono::steady_clock::now();
  auto waiting = getText(server.url("/hello.txt"));
  ASSERT_TRUE(pumpFor(waiting));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  const HttpTextResult& r = **waiting;
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("timed out after 1.5 s waiting for a connection to http://127.0.0.1:"),
            std::string::npos)
      << r.error;
  // The reason must name the wait for a connection and not blame the lookup of the host name.
  EXPECT_EQ(r.error.find("resolve"), std::string::npos) << r.error;
  EXPECT_GE(took.count(), 1.4);  // its own limit, not the connect limit
  EXPECT_LE(took.count(), 3.0);

  server.release();
  ASSERT_TRUE(pumpFor(slow));
  // The slow request was held for longer than 1.5 s and still succeeds, so the new limit and the
  // other request's timeout did not touch it.
  EXPECT_TRUE((*slow)->ok) << (*slow)->error;
  // Once the connection is free, the next request goes through.
  auto after = getText(server.url("/hello.txt"));
  ASSERT_TRUE(pumpFor(after));
  EXPECT_TRUE((*after)->ok) << (*after)->error;
}

}  // namespace
}  // namespace ov::test
