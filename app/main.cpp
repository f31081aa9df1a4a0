// ovelspire: the game. See usage() for the options.
#include <cstdio>
#include <utility>

#include "app/app.h"
#include "app/option_paths.h"
#include "engine/core/world.h"
#include "platform/headless/headless.h"
#if defined(OVELSPIRE_HAS_WEB)
#include "platform/web/web_device.h"
#include "platform/web/web_main.h"
#elif defined(OVELSPIRE_HAS_DESKTOP)
#include "platform/sdl/desktop.h"
#endif

// Exit status 2 means a bad command line, 1 a World that could not be set up or a build without a
// window front end; otherwise the chosen front end's result is returned.
int main(int argc, char** argv) {
  ov::AppOptions options;
  std::string err;
  if (!ov::parseOptions(argc, argv, options, err)) {
    std::fprintf(stderr, "ovelspire: %s\n%s", err.c_str(), ov::usage());
    return 2;
  }
  // Comes after the whole line has parsed, so an unknown option still wins over --help, but before
  // the path checks, so a missing file does not hide the help text.
  if (options.help) {
    std::printf("%s", ov::usage());
    return 0;
  }
  if (!ov::checkOptionPaths(options, err)) {
    std::fprintf(stderr, "ovelspire: %s\n", err.c_str());
    return 2;
  }
#ifdef OVELSPIRE_HAS_WEB
  // The page mounts the browser's storage here before the game starts.
  if (options.dataDir.empty()) options.dataDir = ov::kWebDataFolder;
#endif
  auto world = ov::makeWorld(options, err);
  if (!world) {
    std::fprintf(stderr, "ovelspire: %s\n", err.c_str());
    return 1;
  }
  // The callback lets the headless runner set up another World with the same options. It holds
  // options by reference, so it must not be called after main returns.
  if (options.headless)
    return ov::runHeadless(*world, options, [&options](ov::World& w, std::string& e) {
      return ov::setupWorld(w, options, e);
    });
#if defined(OVELSPIRE_HAS_WEB)
  return ov::runWeb(std::move(world), options);
#elif defined(OVELSPIRE_HAS_DESKTOP)
  return ov::runDesktop(*world, options, /*processEnds=*/true);
#else
  std::fprintf(stderr, "ovelspire: this build has no window front end; use --headless\n");
  return 1;
#endif
}
