// Host names that never resolve. The top-level names "example" and "invalid" are reserved for
// documentation and for names that must fail; no such host ever exists. The shipped config
// points the publisher's services at one (publisher.ovelspire.example) until the publisher's
// own host is set, and a run on a real network sends nothing there: with
// Device::setRefuseReservedHosts on, Http fails such a request at once without a transfer and
// Device::openURL opens nothing (a log line says why).
#pragma once

#include <string>

namespace ov {

// The authority of "scheme://authority[/...]": between "://" and the first "/", "?", "#"
// or "\" (which browsers read as "/"); empty when the address has no "://". The one reading
// of an address's authority that the reserved-host check and the address policy share.
// O(length of the address).
std::string authorityOf(const std::string& url);

// The host of "scheme://[user@]host[:port][/?#...]", lower-cased and without a trailing dot
// ("[::1]" keeps its brackets); empty when the address has no "//" authority ("market:...").
// O(length of the address).
std::string hostOf(const std::string& url);

// Whether `host` (as hostOf gives it) is "example" or "invalid" or a name under one of them.
// O(length of the host).
bool isReservedHost(const std::string& host);

// isReservedHost(hostOf(url)).
inline bool hasReservedHost(const std::string& url) {
  return isReservedHost(hostOf(url));
}

}  // namespace ov
