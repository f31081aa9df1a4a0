/*
 * Connects the World's device to the browser through small pieces of inline JavaScript, and copies
 * saved settings to the browser's storage when they change.
 */
#include "platform/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/world.h"
#include "platform/sdl/device_services.h"

namespace ov {

namespace {

Reachability browserOnline() {
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? Reachability::Some : Reachability::None;
}

void syncStorage() {
  // Does nothing on a page that does not define the hook.
  EM_ASM({
    if (Module.ovelspireSave) Module.ovelspireSave();
  });
}

}  // namespace

bool openableInBrowser(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  // Lower case first, so that "JavaScript:" matches the list below.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* bad : {"javascript", "data", "blob", "file", "vbscript", "about"})
    if (scheme == bad) return false;
  // A space or control character fails here, so " javascript:" is refused although it equals no
  // entry in the list.
  return std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
}

void installWebDevice(World& world) {
  world.device().setURLOpener([&world](const std::string& url) {
    if (!openableInBrowser(url)) {
      world.log("not opening " + url + ": not an address for a new tab");
      return;
    }
    // With noopener the browser gives no window back, so there is nothing to check.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
  });
  world.device().setReachabilityProbe(
      cachedReachability(std::chrono::milliseconds(1000), browserOnline));
}

// Starting from the current values means that the first frame does not sync.
SettingsSync::SettingsSync(World& world) : world_(world), written_(world.settings().values()) {}

void SettingsSync::after() {
  const Settings& s = world_.settings();
  // While unsaved changes remain, written_ stays as it is, so the sync happens on a later frame,
  // after the save.
  if (s.dirty() || s.values() == written_) return;
  written_ = s.values();
  syncStorage();
}

void SettingsSync::flushNow() {
  // Flush first: the sync can only copy what has been saved.
  world_.settings().flush();
  written_ = world_.settings().values();
  syncStorage();
}

}  // namespace ov
