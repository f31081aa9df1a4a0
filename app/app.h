// Start-up of the game: command-line options and a World made ready to run.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ov {

class World;

struct AppOptions {
  bool headless = false;
  int frames = -1;       // headless: frames to run (-1: until quit)
  std::string scene;     // open this scene instead of the first one
  std::string scenario;  // headless: run this scenario file
  std::string config;    // config file (default: the game's own, game_folders.h)
  std::string dataDir;   // stored settings folder (default: the user's data folder)
  std::string content;   // an extra content folder searched first
  int windowWidth = 0, windowHeight = 0;  // desktop: window size (0: from the config)
  std::string screenshot;                 // desktop: write a PNG of the window ...
  float screenshotAfter = 1;              // ... after this many seconds, then quit
  std::vector<float> backAt;              // desktop: seconds at which the back key goes down
  float runFor = 0;         // desktop: quit after this many seconds and print the frame count
  std::string recordFrame;  // desktop: write the first frame's pictures here and quit
  bool help = false;
  // Settings in memory and HTTP answered by the fake transport (scenarios and tests).
  bool testRun = false;
};

// Parses argv; false with a message in `err`.
bool parseOptions(int argc, char** argv, AppOptions& out, std::string& err);
const char* usage();

// A World with the config, content folders, stored settings, every engine module, the game's
// behaviour classes and the scene catalogue. nullptr with a message in `err`.
std::unique_ptr<World> makeWorld(const AppOptions& options, std::string& err);
// The same for a World already made (fresh): false with a message in `err`.
bool setupWorld(World& world, const AppOptions& options, std::string& err);

}  // namespace ov
