/*
 * Recognises the two kinds of store link by prefix and treats everything after the prefix as one
 * value. That value has to pass a character check before it goes into a config pattern, and a step
 * that fails ends in nullopt, so a caller gets a complete address or none.
 */
#include "platform/sdl/store_web_page.h"

#include "engine/core/config.h"

namespace ov {

namespace {
bool safeText(const std::string& s, bool colon) {
  if (s.empty() || s.size() > 255) return false;
  for (unsigned char c : s) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || (colon && c == ':');
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> fill(const Config& config, const char* key, const char* slot,
                                const std::string& value) {
  // The scheme is tested on the pattern before the value goes in, so the value has no say in it.
  std::string pattern = config.text(key);
  if (pattern.rfind("https://", 0) != 0 && pattern.rfind("http://127.0.0.1:", 0) != 0)
    return std::nullopt;
  const std::string marker = slot;
  const size_t at = pattern.find(marker);
  if (at == std::string::npos) return std::nullopt;
  return pattern.replace(at, marker.size(), value);
}
}  // namespace

std::optional<std::string> storeWebPage(const Config& config, const std::string& url) {
  static const std::string kDetails = "market://details?id=", kSearch = "market://search?q=";
  if (url.rfind(kDetails, 0) == 0) {
    // Extra parameters count as part of the id: "a.b&x=1" is refused for its '&'.
    const std::string id = url.substr(kDetails.size());
    if (!safeText(id, false)) return std::nullopt;
    return fill(config, "store.webDetailsPattern", "{id}", id);
  }
  if (url.rfind(kSearch, 0) == 0) {
    const std::string q = url.substr(kSearch.size());
    if (!safeText(q, true)) return std::nullopt;
    return fill(config, "store.webSearchPattern", "{query}", q);
  }
  return std::nullopt;
}

}  // namespace ov
