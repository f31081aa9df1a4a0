#include "engine/net/address_policy.h"

#include <arpa/inet.h>

#include <cctype>
#include <vector>

#include "engine/core/reserved_host.h"

namespace ov {

namespace {

AddressRange classifyV4(const uint8_t* a) {
  const uint8_t b0 = a[0], b1 = a[1];
  if (b0 == 0) return AddressRange::Unspecified;
  if (b0 == 127) return AddressRange::Loopback;
  if (b0 == 169 && b1 == 254) return AddressRange::LinkLocal;
  if (b0 >= 224 && b0 <= 239) return AddressRange::Multicast;
  if (b0 >= 240) return AddressRange::Reserved;
  if (b0 == 10 || (b0 == 172 && (b1 & 0xF0) == 16) || (b0 == 192 && b1 == 168) ||
      (b0 == 100 && (b1 & 0xC0) == 64))
    return AddressRange::Private;
  return AddressRange::Public;
}

bool startsWith(const uint8_t* a, std::initializer_list<uint8_t> prefix) {
  size_t i = 0;
  for (uint8_t p : prefix)
    if (a[i++] != p) return false;
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A host with its %XX escapes decoded, as browsers read it before anything else.
std::string percentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// One part of an IPv4 host: decimal, octal (leading 0) or hex (0x); nullopt when it is none.
std::optional<uint64_t> ipv4Part(const std::string& part) {
  std::string digits = part;
  int base = 10;
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits = digits.substr(2);
    base = 16;
  } else if (digits.size() >= 2 && digits[0] == '0') {
    digits = digits.substr(1);
    base = 8;
  }
  if (digits.empty()) return base == 10 ? std::nullopt : std::optional<uint64_t>(0);
  uint64_t v = 0;
  for (char c : digits) {
    const int d = hexValue(c);
    if (d < 0 || d >= base) return std::nullopt;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) return uint64_t(0x100000000ull);  // too large: marks the overflow
  }
  return v;
}

// The IPv4 address a host reads as, in the forms browsers take ("127.1", "0x7f000001",
// "017700000001", "2130706433"); nullopt when the host is a name.
std::optional<IpAddress> ipv4Literal(std::string host) {
  if (host.empty()) return std::nullopt;
  if (host.back() == '.' && host.size() > 1) host.pop_back();
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = host.find('.', start);
    parts.push_back(host.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // A host is an IPv4 address only when its last part is a number.
  if (!ipv4Part(parts.back())) return std::nullopt;
  if (parts.size() > 4) return std::nullopt;
  std::vector<uint64_t> values;
  for (const std::string& p : parts) {
    std::optional<uint64_t> v = ipv4Part(p);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  for (size_t i = 0; i + 1 < values.size(); ++i)
    if (values[i] > 255) return std::nullopt;
  const uint64_t lastMax = (uint64_t(1) << (8 * (5 - values.size()))) - 1;
  if (values.back() > lastMax) return std::nullopt;
  uint64_t n = values.back();
  for (size_t i = 0; i + 1 < values.size(); ++i) n += values[i] << (8 * (3 - i));
  IpAddress a;
  a.size = 4;
  for (int i = 0; i < 4; ++i) a.bytes[size_t(i)] = static_cast<uint8_t>(n >> (8 * (3 - i)));
  return a;
}

}  // namespace

AddressRange classifyAddress(const IpAddress& address) {
  const uint8_t* a = address.bytes.data();
  if (address.size == 4) return classifyV4(a);
  // An IPv4 address carried in IPv6: mapped (::ffff:0:0/96) and NAT64's 64:ff9b::/96.
  if (startsWith(a, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}) ||
      startsWith(a, {0x00, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0}))
    return classifyV4(a + 12);
  bool zero = true;
  for (size_t i = 0; i < 15; ++i) zero = zero && a[i] == 0;
  if (zero && a[15] == 0) return AddressRange::Unspecified;
  if (zero && a[15] == 1) return AddressRange::Loopback;
  if (a[0] == 0xFF) return AddressRange::Multicast;
  if (a[0] == 0xFE && (a[1] & 0xC0) == 0x80) return AddressRange::LinkLocal;
  if (a[0] == 0xFE && (a[1] & 0xC0) == 0xC0) return AddressRange::Private;  // site-local
  if ((a[0] & 0xFE) == 0xFC) return AddressRange::Private;                  // unique-local
  return AddressRange::Public;
}

const char* rangeName(AddressRange range) {
  switch (range) {
    case AddressRange::Public:
      return "public";
    case AddressRange::Loopback:
      return "loopback";
    case AddressRange::Private:
      return "on a private network";
    case AddressRange::LinkLocal:
      return "link-local";
    case AddressRange::Unspecified:
      return "unspecified";
    case AddressRange::Multicast:
      return "multicast";
    case AddressRange::Reserved:
      return "reserved or broadcast";
  }
  return "";
}

std::string addressText(const IpAddress& address) {
  char buf[INET6_ADDRSTRLEN] = {};
  if (!inet_ntop(address.size == 4 ? AF_INET : AF_INET6, address.bytes.data(), buf, sizeof buf))
    return "?";
  return buf;
}

std::string urlHost(const std::string& url) {
  std::string authority = authorityOf(url);
  if (const size_t at = authority.rfind('@'); at != std::string::npos)
    authority = authority.substr(at + 1);
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    return close == std::string::npos ? "" : authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.find(':'));
}

bool hasUserInfo(const std::string& url) {
  return authorityOf(url).find('@') != std::string::npos;
}

std::optional<IpAddress> literalAddress(const std::string& rawHost) {
  std::string host = percentDecoded(rawHost);
  if (host.find(':') != std::string::npos) {
    host = host.substr(0, host.find('%'));  // a zone ("fe80::1%eth0") names no other address
    IpAddress a;
    a.size = 16;
    if (inet_pton(AF_INET6, host.c_str(), a.bytes.data()) != 1) return std::nullopt;
    return a;
  }
  return ipv4Literal(host);
}

std::string AddressPolicy::refusal(const IpAddress& address) const {
  const AddressRange r = classifyAddress(address);
  if (r == AddressRange::Public) return "";
  if (allowLocal && (r == AddressRange::Loopback || r == AddressRange::Private)) return "";
  std::string why = "address " + addressText(address) + " is " + rangeName(r);
  if (r == AddressRange::Loopback || r == AddressRange::Private)
    why += " (http.allowLocalAddresses is off)";
  return why + ": never connected to";
}

std::string AddressPolicy::refusal(const std::string& text) const {
  IpAddress a;
  if (inet_pton(AF_INET, text.c_str(), a.bytes.data()) == 1) {
    a.size = 4;
    return refusal(a);
  }
  if (inet_pton(AF_INET6, text.c_str(), a.bytes.data()) == 1) {
    a.size = 16;
    return refusal(a);
  }
  return "";
}

std::string AddressPolicy::refusalForUrl(const std::string& url) const {
  if (hasUserInfo(url)) return kUserInfoRefused;
  if (std::optional<IpAddress> a = literalAddress(urlHost(url))) return refusal(*a);
  return "";
}

}  // namespace ov
