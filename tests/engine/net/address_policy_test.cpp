// The address policy: which addresses a request may reach, how hosts written as address
// literals are read, and user info.
#include "engine/net/address_policy.h"

#include <gtest/gtest.h>

namespace ov::test {
namespace {

TEST(AddressPolicy, RangesByAddressAndWhatTheConfigChanges) {
  struct Case {
    const char* address;
    AddressRange range;
  } cases[] = {
      {"93.184.216.34", AddressRange::Public},
      {"8.8.8.8", AddressRange::Public},
      {"172.15.255.255", AddressRange::Public},
      {"172.32.0.1", AddressRange::Public},
      {"100.63.255.255", AddressRange::Public},
      {"2606:4700::1111", AddressRange::Public},
      {"127.0.0.1", AddressRange::Loopback},
      {"127.255.0.9", AddressRange::Loopback},
      {"::1", AddressRange::Loopback},
      {"::ffff:127.0.0.1", AddressRange::Loopback},
      {"10.0.0.1", AddressRange::Private},
      {"172.16.0.1", AddressRange::Private},
      {"172.31.255.254", AddressRange::Private},
      {"192.168.1.1", AddressRange::Private},
      {"100.64.0.1", AddressRange::Private},
      {"fd12:3456::1", AddressRange::Private},
      {"fec0::1", AddressRange::Private},
      {"::ffff:192.168.0.1", AddressRange::Private},
      {"64:ff9b::a00:1", AddressRange::Private},  // NAT64 of 10.0.0.1
      {"169.254.169.254", AddressRange::LinkLocal},
      {"fe80::1", AddressRange::LinkLocal},
      {"::ffff:169.254.169.254", AddressRange::LinkLocal},
      {"0.0.0.0", AddressRange::Unspecified},
      {"0.1.2.3", AddressRange::Unspecified},
      {"::", AddressRange::Unspecified},
      {"224.0.0.1", AddressRange::Multicast},
      {"239.255.255.250", AddressRange::Multicast},
      {"ff02::1", AddressRange::Multicast},
      {"255.255.255.255", AddressRange::Reserved},
      {"240.0.0.1", AddressRange::Reserved},
  };
  AddressPolicy shipped, local;
  local.allowLocal = true;
  for (const Case& c : cases) {
    auto a = literalAddress(c.address);
    ASSERT_TRUE(a) << c.address;
    EXPECT_EQ(classifyAddress(*a), c.range) << c.address;
    const bool localKind = c.range == AddressRange::Loopback || c.range == AddressRange::Private;
    EXPECT_EQ(shipped.refusal(c.address).empty(), c.range == AddressRange::Public) << c.address;
    EXPECT_EQ(local.refusal(c.address).empty(), c.range == AddressRange::Public || localKind)
        << c.address;
  }
  EXPECT_EQ(shipped.refusal("169.254.169.254"),
            "address 169.254.169.254 is link-local: never connected to");
  EXPECT_EQ(shipped.refusal("192.168.1.1"),
            "address 192.168.1.1 is on a private network (http.allowLocalAddresses is off): "
            "never connected to");
  EXPECT_EQ(shipped.refusal("not an address"), "");
}

TEST(AddressPolicy, HostsAreReadAsABrowserReadsThem) {
  struct Case {
    const char* url;
    const char* host;     // urlHost
    const char* address;  // what the host reads as, "" for a name
  } cases[] = {
      {"http://127.0.0.1:8089/records/main.txt", "127.0.0.1", "127.0.0.1"},
      {"http://2130706433/", "2130706433", "127.0.0.1"},
      {"http://0x7f000001/", "0x7f000001", "127.0.0.1"},
      {"http://017700000001/", "017700000001", "127.0.0.1"},
      {"http://127.1/", "127.1", "127.0.0.1"},
      {"http://0x7f.0.0.1/", "0x7f.0.0.1", "127.0.0.1"},
      {"http://169.254.43518/", "169.254.43518", "169.254.169.254"},
      {"http://%31%32%37.0.0.1/", "%31%32%37.0.0.1", "127.0.0.1"},
      {"http://127.0.0.1./", "127.0.0.1.", "127.0.0.1"},
      {"http://[::1]:8080/x", "::1", "::1"},
      {"http://[fe80::1%25eth0]/", "fe80::1%25eth0", "fe80::1"},
      {"https://user@10.1.2.3/", "10.1.2.3", "10.1.2.3"},
      {"http://publisher.example/a@b", "publisher.example", ""},
      {"http://publisher.example?x=1", "publisher.example", ""},
      {"http://1.2.3.4.5/", "1.2.3.4.5", ""},
      {"http://256.1.1.1/", "256.1.1.1", ""},
      {"http://example.123/", "example.123", ""},
      {"not a url", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(urlHost(c.url), c.host) << c.url;
    auto a = literalAddress(urlHost(c.url));
    EXPECT_EQ(a ? addressText(*a) : "", c.address) << c.url;
  }
}

TEST(AddressPolicy, UserInfoAndLiteralsAreJudgedBeforeAnyNameIsResolved) {
  AddressPolicy shipped, local;
  local.allowLocal = true;
  struct Case {
    const char* url;
    bool shippedOk, localOk;
  } cases[] = {
      {"https://publisher.example/records/main.txt", true, true},
      {"http://localhost:8089/", true, true},  // a name: judged when connected
      {"http://127.0.0.1:8089/", false, true},
      {"http://2130706433/", false, true},
      {"http://169.254.169.254/latest/meta-data/", false, false},
      {"http://[::ffff:169.254.169.254]/", false, false},
      {"http://user:pass@publisher.example/", false, false},
      {"http://@publisher.example/", false, false},
      {"https://publisher.example/path@with-at", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shipped.refusalForUrl(c.url).empty(), c.shippedOk) << c.url;
    EXPECT_EQ(local.refusalForUrl(c.url).empty(), c.localOk) << c.url;
  }
  EXPECT_TRUE(hasUserInfo("http://a:b@h/"));
  EXPECT_FALSE(hasUserInfo("http://h/a:b@c"));
}

}  // namespace
}  // namespace ov::test
