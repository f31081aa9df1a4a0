/*
 * Turns the command line into an AppOptions, and a World into one that is ready to run.
 * parseOptions looks only at the form of the values; it never checks that a named path exists.
 * makeWorld allocates a World and passes it to setupWorld, which can also be called directly on a
 * fresh one. setupWorld works in order through folders, config, content roots, stored settings,
 * engine modules, game classes and HTTP transport, and loads the scene catalogue last. It gives up
 * with a message in err when the folders, the config or the catalogue fail.
 */
#include "app/app.h"

#include <cstdlib>
#include <filesystem>

#include "app/game_folders.h"
#include "app/setup.h"
#include "engine/core/world.h"
#include "engine/net/fake_http.h"
#include "engine/net/http.h"
#include "game/register.h"
#include "platform/codec/sdl_image_codec.h"
#ifdef OVELSPIRE_HAS_WEB
#include "platform/web/register.h"
#else
#include "platform/curl/register.h"
#endif

namespace ov {

namespace fs = std::filesystem;

const char* usage() {
  return "usage: ovelspire [options]\n"
         "  --headless            run without a window (fixed 1/60 s frames)\n"
         "  --frames N            headless: run N frames, print the log and exit\n"
         "  --scenario FILE       headless: run a scenario script (docs/scenarios.md)\n"
         "  --scene NAME          open scene NAME instead of the first scene\n"
         "  --config FILE         settings file (default: the game's config/default.json)\n"
         "  --data-dir DIR        an existing folder for the stored settings (also\n"
         "                        $OVELSPIRE_DATA_DIR)\n"
         "  --content DIR         extra content folder, searched first; its scene catalogue\n"
         "                        adds to the game's (its entries win)\n"
         "  --window WxH          window size (default from the config)\n"
         "  --screenshot FILE     write a PNG of the window and exit ...\n"
         "  --after SECONDS       ... this many seconds after start (default 1)\n"
         "  --back-at SECONDS     press the back key once at that time (repeatable; for\n"
         "                        screenshots of popups closing and the quit dialog)\n"
         "  --run-for SECONDS     quit after this many seconds, printing the frame count\n"
         "  --record-frame DIR    write the first frame's pictures and places to DIR and exit\n"
         "                        (for the floor benchmark, bench/floor)\n";
}

// Fills o as it reads, so after a false return the options before the bad one are already stored.
// A repeated option overwrites its earlier value, except --back-at, which collects them.
bool parseOptions(int argc, char** argv, AppOptions& o, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so "--scene --headless"
    // opens a scene called "--headless" and does not switch to headless.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        err = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // A character left at end refuses input such as "10x". The upper limit also catches strtol's
      // clamped result on overflow and keeps the cast to int in range. The comma expression stores
      // the message and then yields false.
      if (!end || *end || n < 0 || n > 100000000) return err = "bad --frames " + v, false;
      o.frames = static_cast<int>(n);
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--scenario") {
      if (!value(o.scenario)) return false;
      o.headless = true;
      // testRun is what setupWorld reads to choose in-memory settings and the fake HTTP transport;
      // --headless alone leaves both as in a normal run.
      o.testRun = true;
    } else if (a == "--config") {
      if (!value(o.config)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--content") {
      if (!value(o.content)) return false;
    } else if (a == "--window") {
      if (!value(v)) return false;
      // Digits, "x", digits and nothing else.
      int w = 0, h = 0;
      const size_t x = v.find('x');
      // The limit of five digits keeps std::stoi below from throwing on a number too large for
      // int.
      auto digits = [](const std::string& d) {
        return !d.empty() && d.size() <= 5 &&
               d.find_first_not_of("0123456789") == std::string::npos;
      };
      // "540x900" splits at index 3 into 540 and 900. "540x900x2" leaves "900x2" as the second
      // half, which is not all digits, so w and h stay 0.
      if (x != std::string::npos && digits(v.substr(0, x)) && digits(v.substr(x + 1))) {
        w = std::stoi(v.substr(0, x));
        h = std::stoi(v.substr(x + 1));
      }
      // Malformed text arrives here as 0 by 0, so this one range check refuses both bad syntax and
      // bad sizes.
      if (w < 64 || h < 64 || w > 10000 || h > 10000)
        return err = "bad --window " + v + " (expected WxH, e.g. 540x900)", false;
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--after") {
      if (!value(v)) return false;
      char* end = nullptr;
      double s = std::strtod(v.c_str(), &end);
      // Written as !(s >= 0) because strtod accepts "nan", and s < 0 would be false for it.
      // Infinity fails the upper limit.
      if (!end || *end || !(s >= 0) || s > 3600) return err = "bad --after " + v, false;
      o.screenshotAfter = static_cast<float>(s);
    } else if (a == "--back-at") {
      if (!value(v)) return false;
      char* end = nullptr;
      double s = std::strtod(v.c_str(), &end);
      if (!end || *end || !(s >= 0) || s > 3600) return err = "bad --back-at " + v, false;
      o.backAt.push_back(static_cast<float>(s));
    } else if (a == "--run-for") {
      if (!value(v)) return false;
      char* end = nullptr;
      double s = std::strtod(v.c_str(), &end);
      // Zero is refused here, unlike for --after and --back-at.
      if (!end || *end || !(s > 0) || s > 36000) return err = "bad --run-for " + v, false;
      o.runFor = static_cast<float>(s);
    } else if (a == "--record-frame") {
      if (!value(o.recordFrame)) return false;
    } else {
      err = "unknown option " + a;
      return false;
    }
  }
  return true;
}

std::unique_ptr<World> makeWorld(const AppOptions& o, std::string& err) {
  auto world = std::make_unique<World>();
  // On failure the partly set up World is destroyed with the unique_ptr, so the caller gets
  // nullptr and the message.
  if (!setupWorld(*world, o, err)) return nullptr;
  return world;
}

// Expects a World that has not been set up before. After a false return the steps already done
// stay in place, so the World should be dropped, as makeWorld does.
bool setupWorld(World& w, const AppOptions& o, std::string& err) {
  GameFolders folders;
#ifdef OVELSPIRE_HAS_WEB
  // The browser build's data is preloaded at fixed places of its own file system
  // (cmake/Web.cmake), not at paths of the machine that built it.
  folders.config = fs::path(OVELSPIRE_SOURCE_ROOT) / "config" / "default.json";
  folders.content = {fs::path(OVELSPIRE_SOURCE_ROOT) / "content",
                     fs::path(OVELSPIRE_BUILD_ROOT) / "content"};
#else
  // Runs even when --config and --content are given, because the game's own content folders are
  // still added to the search list.
  if (!findGameFolders(executablePath(), folders, err)) return false;
#endif
  // Only one settings file is loaded: a named one replaces the default and is not merged with it.
  const fs::path configFile = o.config.empty() ? folders.config : fs::path(o.config);
  if (!w.config().load(configFile, err)) return false;

  std::vector<fs::path> roots;
  if (!o.content.empty()) roots.push_back(o.content);
  roots.insert(roots.end(), folders.content.begin(), folders.content.end());
  w.assets().setRoots(roots);

  // A test run starts from empty settings in memory unless it is given a folder.
  fs::path data = o.dataDir;
  // Decided before the environment variable and the default folder can fill data. Computed later,
  // it would be false for every scenario, and test runs would read and write stored settings on
  // disk. Otherwise the folder comes from --data-dir, then a non-empty OVELSPIRE_DATA_DIR, then
  // the default.
  const bool inMemory = o.testRun && data.empty();
  if (data.empty())
    if (const char* env = std::getenv("OVELSPIRE_DATA_DIR"); env && *env) data = env;
  if (data.empty()) data = Settings::defaultFolder();
  if (inMemory)
    w.settings().openInMemory();
  else
    w.settings().open(data / "settings.json", [&w](const std::string& line) { w.log(line); });
  // The game writes its settings off the frame loop; test runs stay deterministic.
  w.settings().setBackgroundWrites(!o.testRun);

  w.device().setDevelopmentBuild(w.config().get<bool>("engine.developmentBuild", false));

  w.setImageCodec(std::make_shared<SdlImageCodec>());
  setupEngine(w);
  registerGame(w);
  // Scenarios answer requests from their own table; every other run talks to the network.
  // Downloaded pictures decode off the frame loop on the desktop (the browser build has no
  // threads), never in scenarios, which stay deterministic frame by frame.
  if (o.testRun) {
    Http::setTransport(w, std::make_unique<FakeHttpTransport>());
  } else {
    // Nothing goes to the shipped config's placeholder publisher (a reserved name that never
    // resolves): no request, no page opened, until the publisher's real host is set.
    w.device().setRefuseReservedHosts(true);
#ifdef OVELSPIRE_HAS_WEB
    useFetchTransport(w);
#else
    useCurlTransport(w);
    Http::setBackgroundDecoding(w, true);
#endif
  }

  // The catalogue is read from the content folders, so setRoots has to come first.
  return w.loadCatalogue(err);
}

}  // namespace ov
