/*
 * Cuts an address down to its host in steps, authority first, then user, port and trailing dots,
 * and matches that host against two reserved names.
 */
#include "engine/core/reserved_host.h"

#include <algorithm>
#include <cctype>

namespace ov {

std::string authorityOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  const size_t from = scheme + 3;
  const size_t end = url.find_first_of("/?#\\", from);
  return url.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::string hostOf(const std::string& url) {
  if (url.rfind("://", 0) == 0) return "";  // no scheme
  std::string authority = authorityOf(url);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host;
  // A bracketed IPv6 host holds colons of its own, so it must not reach the cut at the first ':'.
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    host = authority.substr(0, close == std::string::npos ? std::string::npos : close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  while (!host.empty() && host.back() == '.') host.pop_back();
  return host;
}

bool isReservedHost(const std::string& host) {
  for (const std::string top : {"example", "invalid"}) {
    if (host == top) return true;
    // A dot must stand before the suffix: "a.example" matches, "myexample" does not, and
    // ".example" is too short.
    if (host.size() > top.size() + 1 &&
        host.compare(host.size() - top.size(), top.size(), top) == 0 &&
        host[host.size() - top.size() - 1] == '.')
      return true;
  }
  return false;
}

}  // namespace ov
