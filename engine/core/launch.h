// How a run of the game is launched: the command-line options every front end reads, and the
// opening of the first scene they all share. The app parses the options (app/app.h); the
// platforms (headless, desktop, browser) take them as they are and never include the app.
#pragma once

#include <string>
#include <vector>

namespace ov {

class World;

struct AppOptions {
  bool headless = false;
  int frames = -1;       // headless: frames to run (-1: until quit)
  std::string scene;     // open this scene instead of the first one
  std::string scenario;  // headless: run this scenario file
  std::string config;    // config file (default: the game's own, app/game_folders.h)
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

// Opens `scene`, or when it is empty the config's "engine.firstScene" ("Start" when unset),
// at once (World::loadSceneNow). False, with the loader's log lines, when the scene is refused.
// Cost: one scene load.
bool openFirstScene(World& world, const std::string& scene);

}  // namespace ov
