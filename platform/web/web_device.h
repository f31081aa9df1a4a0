// The device services of the browser build: addresses, reachability and stored settings.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ov {

class Config;
class World;

// Where the page keeps the stored settings file while the game runs (memory; the page fills it
// from the browser's storage before the game starts, pre.js).
inline constexpr const char* kWebDataFolder = "/data";

// Plugs the browser's services into world.device(): an address opens in a new tab
// (window.open with noopener) as browserAddress says, and reachability is the browser's
// navigator.onLine, asked at most once a second.
void installWebDevice(World& world);

// The address a new tab opens for `url`, or nothing (with the reason in `why`):
//   "market://details?id=..." and "market://search?q=..." store links: the store's web page
//     from the config's "store.webDetailsPattern" / "store.webSearchPattern", as on the desktop
//     (platform/sdl/store_web_page.h); nothing when the link or the pattern does not fit;
//   javascript:, data:, blob:, file:, vbscript: and about: addresses: nothing, since they
//     would run in or read the page;
//   any other address with a well-formed scheme: itself.
// O(length of the address).
std::optional<std::string> browserAddress(const Config& config, const std::string& url,
                                          std::string& why);

// Whether `url` may be handed to window.open as it is (the last two rules above).
bool openableInBrowser(const std::string& url);

// Hands the stored settings to the browser's storage and takes in what other tabs of the game
// stored. The browser keeps one record per key (pre.js), so two tabs never overwrite each
// other's keys: each writes only the keys it changed, the last write of a key wins, and a tab
// hears the other tabs' writes and takes them into its own settings.
//   after(): once a frame; the keys whose values differ from the ones last handed over go to
//     the page's Module.ovelspireStore as one JSON object.
//   adopt(text): the JSON object of keys another tab stored; each value is set in the
//     settings and counts as handed over (it is not sent back). Bad text is logged and
//     dropped.
//   flushNow(): at quit, the settings file and after().
// Costs: after() compares two small maps (O(keys)); a change costs one call into the page.
class SettingsSync {
 public:
  explicit SettingsSync(World& world);
  void after();
  void adopt(const std::string& text);
  void flushNow();

 private:
  World& world_;
  std::map<std::string, int32_t> written_;  // the values as last handed over or adopted
};

}  // namespace ov
