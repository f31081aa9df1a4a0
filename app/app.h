// Start-up of the game: command-line options and a World made ready to run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/launch.h"

namespace ov {

class World;

// Parses argv; false with a message in `err`.
bool parseOptions(int argc, char** argv, AppOptions& out, std::string& err);
const char* usage();

// A World with the config, content folders, stored settings, every engine module, the game's
// behaviour classes and the scene catalogue. nullptr with a message in `err`.
std::unique_ptr<World> makeWorld(const AppOptions& options, std::string& err);
// The same for a World already made (fresh): false with a message in `err`.
bool setupWorld(World& world, const AppOptions& options, std::string& err);

}  // namespace ov
