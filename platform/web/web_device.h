// The device services of the browser build: addresses, reachability and stored settings.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace ov {

class World;

// The browser-storage folder the page mounts (IDBFS, read before the game starts).
inline constexpr const char* kWebDataFolder = "/data";

// Plugs the browser's services into world.device(): an address opens in a new tab
// (window.open with noopener; javascript:, data:, blob:, file: and vbscript: addresses are
// refused with a log line, since they would run in or read the page) and reachability is
// the browser's navigator.onLine, asked at most once a second.
void installWebDevice(World& world);

// Whether `url` may be handed to window.open (see installWebDevice).
bool openableInBrowser(const std::string& url);

// Writes the stored settings through to the browser's storage after each save: call after()
// once a frame; when the saved values differ from the ones last written through and nothing
// is left unsaved, it asks the page to sync the folder (FS.syncfs, queued on the page side
// so that two syncs never overlap). Costs: a comparison of two small maps a frame.
class SettingsSync {
 public:
  explicit SettingsSync(World& world);
  void after();
  // Syncs now (at quit).
  void flushNow();

 private:
  World& world_;
  std::map<std::string, int32_t> written_;  // the values as last synced
};

}  // namespace ov
