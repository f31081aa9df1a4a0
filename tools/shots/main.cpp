// ovelspire-shots: a scenario script played in a window, with a picture written at each
// `shot FILE` line. The script is the scenario language of docs/scenarios.md (headless
// frames, scripted pointer, the test ad network, fake HTTP); `shot FILE` draws the frame as
// the desktop would, adverts included, and writes it as a PNG (FILE relative to the current
// folder). Run it under a display:
//     xvfb-run -a env SDL_AUDIODRIVER=dummy build/release/tools/shots/ovelspire-shots FILE
#include <cstdio>
#include <sstream>
#include <string>

#include "app/app.h"
#include "engine/core/json_file.h"
#include "engine/core/world.h"
#include "platform/headless/scenario.h"
#include "platform/sdl/front_end.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: ovelspire-shots SCRIPT [WIDTHxHEIGHT]\n");
    return 2;
  }
  ov::WindowOptions window;
  window.vsync = false;
  window.sound = false;
  if (argc == 3 && std::sscanf(argv[2], "%dx%d", &window.width, &window.height) != 2) {
    std::fprintf(stderr, "ovelspire-shots: bad window size '%s'\n", argv[2]);
    return 2;
  }
  std::string text, err;
  if (!ov::readTextFile(argv[1], ov::kMaxTextFileBytes, text, err)) {
    std::fprintf(stderr, "ovelspire-shots: %s\n", err.c_str());
    return 1;
  }
  ov::AppOptions options;
  options.headless = options.testRun = true;
  auto world = ov::makeWorld(options, err);
  if (!world) {
    std::fprintf(stderr, "ovelspire-shots: %s\n", err.c_str());
    return 1;
  }
  world->device().setEcho(false);
  auto fe = ov::FrontEnd::open(*world, window, err);
  if (!fe) {
    std::fprintf(stderr, "ovelspire-shots: %s\n", err.c_str());
    return 1;
  }
  ov::ScenarioRunner runner(
      *world, [&options](ov::World& w, std::string& e) { return ov::setupWorld(w, options, e); });
  runner.setQuiet(true);
  // The lines between two shots run as one piece, padded so that failures keep their numbers.
  std::istringstream lines(text);
  std::string line, piece;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const auto words = ov::splitScenarioLine(line);
    if (words.empty() || words[0] != "shot") {
      piece += line + "\n";
      continue;
    }
    if (words.size() != 2) {
      std::fprintf(stderr, "%s:%d: usage: shot FILE\n", argv[1], number);
      return 1;
    }
    if (runner.runText(piece, argv[1]) != 0) {
      std::fprintf(stderr, "FAILED %s\n", runner.failure().c_str());
      return 1;
    }
    piece = std::string(static_cast<size_t>(number), '\n');
    fe->draw();
    if (!fe->saveScreenshot(words[1], err)) {
      std::fprintf(stderr, "ovelspire-shots: %s\n", err.c_str());
      return 1;
    }
    fe->present();
    std::printf("wrote %s\n", words[1].c_str());
  }
  if (runner.runText(piece, argv[1]) != 0) {
    std::fprintf(stderr, "FAILED %s\n", runner.failure().c_str());
    return 1;
  }
  return 0;
}
