/*
 * Connects the running game to the browser through EM_ASM calls. A link from the game becomes
 * either an address for a new tab or a logged refusal. For settings, a map of the last exchanged
 * values is compared with the current ones, so a change goes to the page once and values from
 * other tabs are not echoed back.
 */
#include "platform/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/world.h"
#include "platform/sdl/device_services.h"
#include "platform/sdl/store_web_page.h"

namespace ov {

namespace {

Reachability browserOnline() {
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? Reachability::Some : Reachability::None;
}

}  // namespace

bool openableInBrowser(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  // Lets "JavaScript:" match the list below; the unsigned char keeps tolower defined for bytes
  // above 127.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* bad : {"javascript", "data", "blob", "file", "vbscript", "about"})
    if (scheme == bad) return false;
  // A scheme with a stray character, such as "javascript" after a leading space, does not match
  // the list and is refused here.
  return std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
}

std::optional<std::string> browserAddress(const Config& config, const std::string& url,
                                          std::string& why) {
  // Tested first because "market" is also a well-formed scheme, so the link would otherwise be
  // returned unchanged.
  if (url.rfind("market:", 0) == 0) {
    auto page = storeWebPage(config, url);
    if (!page) why = "no store web page for it";
    return page;
  }
  if (!openableInBrowser(url)) {
    why = "not an address for a new tab";
    return std::nullopt;
  }
  return url;
}

// The opener holds a reference to the world, so the world must outlive it.
void installWebDevice(World& world) {
  world.device().setURLOpener([&world](const std::string& url) {
    std::string why;
    const auto target = browserAddress(world.config(), url, why);
    if (!target) {
      world.log("not opening " + url.substr(0, 300) + ": " + why);
      return;
    }
    if (*target != url) world.log("store link " + url + ": opening the store's page " + *target);
    // With noopener the browser gives no window back, so there is nothing to check.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, target->c_str());
  });
  world.device().setReachabilityProbe(
      cachedReachability(std::chrono::milliseconds(1000), browserOnline));
}

// Starting from the current values keeps the first after() from handing over settings that have
// not changed.
SettingsSync::SettingsSync(World& world) : world_(world), written_(world.settings().values()) {}

void SettingsSync::after() {
  const auto& now = world_.settings().values();
  if (now == written_) return;
  // With {a:1, b:2} written and {a:1, b:3, c:0} now, b and c are sent.
  std::map<std::string, int32_t> changed;
  for (const auto& [key, value] : now) {
    auto it = written_.find(key);
    if (it == written_.end() || it->second != value) changed[key] = value;
  }
  written_ = now;
  if (changed.empty()) return;  // no key is ever removed; nothing new to hand over
  EM_ASM(
      {
        if (Module.ovelspireStore) Module.ovelspireStore(UTF8ToString($0));
      },
      Settings::format(changed).c_str());
}

void SettingsSync::adopt(const std::string& text) {
  std::map<std::string, int32_t> values;
  std::string why;
  if (!Settings::parse(text, values, why)) {
    world_.log("settings from another tab dropped: " + why);
    return;
  }
  // Keys changed in this tab but absent from the text still differ from written_, so the next
  // after() sends them.
  for (const auto& [key, value] : values) {
    world_.settings().setInt(key, value);
    written_[key] = value;
  }
}

void SettingsSync::flushNow() {
  world_.settings().flush();
  after();
}

}  // namespace ov
