/*
 * Runs record::fetchText against a local HTTP server: a 200 body must arrive whole, while a 404, a
 * redirect to a file address and a port with no listener must all be failures.
 */
#include "tools/record/fetch.h"

#include <gtest/gtest.h>

#include "tests/engine/net/local_server.h"

namespace ov::test {
namespace {

TEST(RecordFetch, AnAddressIsReadAsTheGameWouldReadIt) {
  LocalServer server;
  server.server.Get("/main.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("a=on|b=on|c=2|d=5|e=2", "text/plain");
  });
  // The redirect leaves http, so the fetch has to fail instead of returning a local file's text.
  server.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  server.start();
  std::string body, err;
  ASSERT_TRUE(record::fetchText(server.url("/main.txt"), body, err)) << err;
  EXPECT_EQ(body, "a=on|b=on|c=2|d=5|e=2");
  EXPECT_FALSE(record::fetchText(server.url("/missing.txt"), body, err));
  EXPECT_EQ(err, "HTTP 404");
  EXPECT_FALSE(record::fetchText(server.url("/moved"), body, err));
  EXPECT_FALSE(
      record::fetchText("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", body, err));
}

}  // namespace
}  // namespace ov::test
