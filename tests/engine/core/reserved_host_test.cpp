// Reserved host names (the shipped config's placeholder publisher) and what the device does
// with an address at one.
#include "engine/core/reserved_host.h"

#include <gtest/gtest.h>

#include "engine/core/device.h"

namespace ov {
namespace {

TEST(ReservedHost, HostOfAnAddressAndWhetherItIsReserved) {
  struct Case {
    const char* url;
    const char* host;
    bool reserved;
  } cases[] = {
      {"https://publisher.ovelspire.example/records/main.txt", "publisher.ovelspire.example", true},
      {"HTTPS://Publisher.Ovelspire.EXAMPLE./", "publisher.ovelspire.example", true},
      {"http://user:pw@x.example:8080/p?q#f", "x.example", true},
      {"http://example", "example", true},
      {"https://nothing.invalid?x=1", "nothing.invalid", true},
      {"http://127.0.0.1:8089/records/main.txt", "127.0.0.1", false},
      {"https://example.com/", "example.com", false},
      {"https://myexample/", "myexample", false},
      {"https://x.example.org/a", "x.example.org", false},
      {"https://a@b.example@pub.test/", "pub.test", false},  // the host is after the last '@'
      {"http://[::1]:8089/", "[::1]", false},
      {"market://details?id=com.a", "details", false},
      {"javascript:alert(1)", "", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostOf(c.url), c.host) << c.url;
    EXPECT_EQ(hasReservedHost(c.url), c.reserved) << c.url;
  }
}

TEST(ReservedHost, TheDeviceOpensNothingAtAReservedHostOnceToldSo) {
  Device d;
  d.setEcho(false);
  std::vector<std::string> handed;
  d.setURLOpener([&](const std::string& u) { handed.push_back(u); });
  const std::string placeholder = "https://publisher.ovelspire.example/privacy.html";
  d.openURL(placeholder);  // off by default: scenarios record such addresses
  EXPECT_EQ(handed, std::vector<std::string>{placeholder});

  d.setRefuseReservedHosts(true);
  d.openURL(placeholder);
  d.openURL("market://details?id=com.Tavrenix.Ovelspire");
  EXPECT_EQ(handed,
            (std::vector<std::string>{placeholder, "market://details?id=com.Tavrenix.Ovelspire"}));
  EXPECT_EQ(d.openedURLs().size(), 2u);
  EXPECT_TRUE(d.logged("not opening " + placeholder +
                       ": publisher.ovelspire.example is a reserved name that never resolves"));
}

}  // namespace
}  // namespace ov
