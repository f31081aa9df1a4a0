// The sample server never serves a file outside its folder.
#include "tools/publisher/static_site.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace ov::test {
namespace {

namespace fs = std::filesystem;
using publisher::Lookup;

// Builds a small site in `root` with a file beside it in `base`, one level up, so a path that
// escapes has something real to reach. Both tests of path handling, direct and over HTTP, run
// against this same tree.
class Site : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the running test's name, so two tests of this fixture never share a tree.
    // Clearing it first matters after an aborted run: creating a symlink that already exists would
    // throw.
    base = fs::temp_directory_path() /
           ("ov_publisher_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(base);
    root = base / "site";
    fs::create_directories(root / "records");
    write(root / "index.html", "<html>probe</html>");
    write(root / "records" / "main.txt", "a=on|b=on");
    write(root / ".hidden", "hidden");
    write(base / "secret.txt", "TOP-SECRET");
    // Both links sit inside `root` but resolve outside it: `up/secret.txt` is `base/secret.txt`,
    // although its path holds no "..".
    fs::create_symlink(base / "secret.txt", root / "link.txt");
    fs::create_directory_symlink(base, root / "up");
  }
  // Removal deletes symlinks themselves without following them, so `up`, which points back at
  // `base`, causes no loop.
  void TearDown() override { fs::remove_all(base); }
  static void write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }

  fs::path base, root;
};

TEST_F(Site, PathsThatLeaveTheRootAreRefused) {
  struct Case {
    // A std::string rather than a C string, so that the case with an embedded NUL keeps its tail;
    // cut at the NUL it would read as the servable `/records/main.txt`.
    std::string path;
    Lookup lookup;
    std::string file;  // relative to the root, when found
  } cases[] = {
      {"/records/main.txt", Lookup::Found, "records/main.txt"},
      {"//records//main.txt", Lookup::Found, "records/main.txt"},
      {"/./records/main.txt", Lookup::Refused, ""},  // a name starting with "."
      {"/", Lookup::Found, "index.html"},
      {"/records/", Lookup::NotFound, ""},
      {"/missing.txt", Lookup::NotFound, ""},
      {"/../secret.txt", Lookup::Refused, ""},
      {"/records/../../secret.txt", Lookup::Refused, ""},
      {"/records/..", Lookup::Refused, ""},
      {"/.hidden", Lookup::Refused, ""},
      {"/records\\..\\..\\secret.txt", Lookup::Refused, ""},
      {std::string("/records/main.txt\0.png", 23), Lookup::Refused, ""},
      {"records/main.txt", Lookup::Refused, ""},
      {"", Lookup::Refused, ""},
      {"/link.txt", Lookup::Refused, ""},       // a symlink to a file outside
      {"/up/secret.txt", Lookup::Refused, ""},  // through a symlinked folder
  };
  for (const Case& c : cases) {
    fs::path file;
    EXPECT_EQ(publisher::resolveRequestPath(root, c.path, file), c.lookup) << c.path;
    if (c.lookup == Lookup::Found) {
      // The result is compared with the canonical path because the temporary folder may itself be
      // reached through a symlink.
      EXPECT_EQ(file, fs::canonical(root / c.file)) << c.path;
    }
  }
}

TEST_F(Site, ServesFilesAndAnswers403And404OverHttp) {
  httplib::Server server;
  std::vector<std::string> log;
  // The callback runs on the server's side while requests are handled, so `log` is read only after
  // the server has stopped and its thread is joined.
  publisher::serveFolder(server, root, [&](const std::string& l) { log.push_back(l); });
  // Binding before the thread starts gives the client a port number chosen by the system, with no
  // clash with a fixed one.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  httplib::Client client("127.0.0.1", port);
  struct Case {
    const char* path;
    int status;
    std::string body;
    std::string type;
  } cases[] = {
      {"/records/main.txt", 200, "a=on|b=on", "text/plain; charset=utf-8"},
      {"/", 200, "<html>probe</html>", "text/html; charset=utf-8"},
      {"/nothing.png", 404, "", ""},
      {"/../secret.txt", 403, "", ""},
      {"/%2e%2e/secret.txt", 403, "", ""},
      {"/records/%2E%2E/%2E%2E/secret.txt", 403, "", ""},
  };
  for (const Case& c : cases) {
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    if (c.status == 200) {
      EXPECT_EQ(res->body, c.body) << c.path;
      EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    }
    // Checked for every status, since an error answer could carry the file's text too.
    EXPECT_EQ(res->body.find("TOP-SECRET"), std::string::npos) << c.path;
  }
  server.stop();
  t.join();
  // One line per request, in the order of `cases` because the client waits for each answer: index
  // 3 is the fourth case.
  ASSERT_EQ(log.size(), std::size(cases));
  EXPECT_EQ(log[0], "GET /records/main.txt 200");
  EXPECT_EQ(log[3], "GET /../secret.txt 403");
}

TEST(Origin, RecordsOnAnotherPortNameThatServer) {
  const std::string text = "a=http://127.0.0.1:8089/x.png|b=http://127.0.0.1:8089/y.png";
  EXPECT_EQ(publisher::withOrigin(text, "http://127.0.0.1:9000"),
            "a=http://127.0.0.1:9000/x.png|b=http://127.0.0.1:9000/y.png");
  EXPECT_EQ(publisher::withOrigin(text, ""), text);
  EXPECT_EQ(publisher::withOrigin(text, publisher::kSampleOrigin), text);
  // An origin that contains the sample origin does not loop.
  EXPECT_EQ(publisher::withOrigin("http://127.0.0.1:8089/", "http://127.0.0.1:80899"),
            "http://127.0.0.1:80899/");
}

TEST(ContentType, ByExtension) {
  EXPECT_EQ(publisher::contentTypeFor("a/b.png"), "image/png");
  EXPECT_EQ(publisher::contentTypeFor("feed.xml"), "application/xml");
  EXPECT_EQ(publisher::contentTypeFor("x.jpeg"), "image/jpeg");
  EXPECT_EQ(publisher::contentTypeFor("noext"), "application/octet-stream");
}

}  // namespace
}  // namespace ov::test
