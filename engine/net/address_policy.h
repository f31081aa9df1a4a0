// Where the game's requests may go: the address policy every transport applies to the address
// it actually connects to, on the first request and on every redirect hop.
//
// A children's game must not be a way into a family's router, a printer on the home network
// or a cloud machine's metadata service, whatever a publisher's record or a redirect names.
// So, by the IP address a connection would reach:
//   - always refused: link-local (169.254.0.0/16, fe80::/10: the metadata services live
//     there), unspecified ("this network" 0.0.0.0/8, ::), multicast (224.0.0.0/4, ff00::/8)
//     and the reserved and broadcast block 240.0.0.0/4;
//   - refused unless `allowLocal` ("http.allowLocalAddresses" in the config; the shipped
//     config says false, config/local.json true for the sample publisher server): loopback
//     (127.0.0.0/8, ::1) and private networks (10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16,
//     the carriers' shared 100.64.0.0/10, unique-local fc00::/7, site-local fec0::/10);
//   - everything else is allowed.
// IPv6 addresses that carry an IPv4 one (::ffff:a.b.c.d, and 64:ff9b::a.b.c.d of NAT64) are
// judged by the IPv4 address. A name is judged by the address it resolves to when the
// transport connects (so a name that resolves to 127.0.0.1 is refused like 127.0.0.1 itself);
// an address literal in the URL can be judged before (refusalForUrl), in any of the forms a
// browser reads ("http://2130706433/", "http://0x7f.1/", "http://[::1]/").
// Apart from the address: an address with user info ("http://user:pass@host/") is refused
// (hasUserInfo), on the first request and on every hop.
//
// Costs: every call is O(length of its text); nothing allocates but the reasons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ov {

enum class AddressRange { Public, Loopback, Private, LinkLocal, Unspecified, Multicast, Reserved };

// An IPv4 (4 bytes) or IPv6 (16 bytes) address in network order.
struct IpAddress {
  std::array<uint8_t, 16> bytes{};
  size_t size = 4;
};

AddressRange classifyAddress(const IpAddress& address);
// "loopback", "link-local" ...: for reasons.
const char* rangeName(AddressRange range);
// "169.254.169.254", "fe80::1" (IPv6 written in full hexadecimal groups, zeros compressed).
std::string addressText(const IpAddress& address);

// The IP address a URL's host names literally (IPv4 in dotted, decimal, octal or hex forms as
// browsers read them; IPv6 in brackets); nullopt for a name or no host.
std::optional<IpAddress> literalAddress(const std::string& host);
// The host of an http(s) URL as written (brackets of an IPv6 literal kept off); empty when the
// URL has none.
std::string urlHost(const std::string& url);
// True when the URL's authority holds a user name or password ("user@", "user:pass@").
bool hasUserInfo(const std::string& url);
// The reason given for such an address (which is not repeated: it may hold a password).
inline constexpr const char* kUserInfoRefused =
    "an address with user info (name or password before '@') is refused";

struct AddressPolicy {
  bool allowLocal = false;  // loopback and private networks

  // Empty when a connection to `address` may be made, else why not:
  // "address 169.254.169.254 is link-local: never connected to".
  std::string refusal(const IpAddress& address) const;
  // The same for an address given as text (an IP literal, as a transport reports the address
  // it connected to); empty for text that is no address.
  std::string refusal(const std::string& addressText) const;
  // What can be judged of a URL before any name is resolved: user info, and a host that is an
  // address literal. Empty when nothing is wrong so far.
  std::string refusalForUrl(const std::string& url) const;
};

}  // namespace ov
