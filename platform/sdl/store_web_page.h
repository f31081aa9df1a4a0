// The desktop's answer to store links. A phone hands "market://" links to its store app; the
// desktop has none, so it opens the store's web page for the same app or search instead.
//
//   "market://details?id=<id>"  -> config "store.webDetailsPattern" with "{id}" replaced
//   "market://search?q=<text>"  -> config "store.webSearchPattern" with "{query}" replaced
//
// Only a store id made of letters, digits, "." and "_" (1 to 255 characters) and a search text
// of letters, digits, ".", "_" and ":" are put into a pattern, and only a pattern that starts
// with "https://" (or "http://127.0.0.1:", the sample publisher of config/local.json) is used, so a
// link can never make the desktop open another kind of address. Anything else gives no page.
// O(length of the link).
#pragma once

#include <optional>
#include <string>

namespace ov {

class Config;

// The web page for a "market://" link, or nothing (not a store link, a bad id or search text,
// a missing or non-https pattern).
std::optional<std::string> storeWebPage(const Config& config, const std::string& url);

}  // namespace ov
