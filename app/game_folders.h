// Where the game finds its settings file and content folders, from where its executable is.
//
// Nothing here is a path of the machine that built the game: the folders are found from the
// running executable.
//  1. An installed game: <prefix>/bin/ovelspire with <prefix>/share/ovelspire/config/default.json
//     and <prefix>/share/ovelspire/content (the scene files and the rendered pictures and
//     sounds in one tree). Any prefix works, so a copied or unpacked tree runs where it lies.
//  2. A build tree: the executable's folder or one of the four above it holds
//     "ovelspire-folders.txt" (written by CMake at configure time), one "config PATH" line and
//     one "content PATH" line per folder, searched in that order. Test executables in
//     sub-folders of the build tree find it the same way.
// The executable is read from /proc/self/exe, else taken from argv[0].
//
// Costs: a few file-system look-ups, once at start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ov {

struct GameFolders {
  std::filesystem::path config;                // the default settings file
  std::vector<std::filesystem::path> content;  // content folders, first searched first
};

// The running executable's path (empty when it cannot be told).
std::filesystem::path executablePath(const char* argv0 = nullptr);

// The folders for an executable at `exe`; false with a message in `err` when neither layout
// is there.
bool findGameFolders(const std::filesystem::path& exe, GameFolders& out, std::string& err);

}  // namespace ov
