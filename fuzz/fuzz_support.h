// Shared by the fuzz harnesses: a private scratch folder and a quiet World of the whole game.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine/core/world.h"

namespace ov::fuzz {

// A folder of this process's own under the temporary folder, made on first use and removed
// when the process exits normally.
inline const std::filesystem::path& scratch();

inline void removeScratch() {
  std::error_code ec;
  std::filesystem::remove_all(scratch(), ec);
}

inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("ov_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  // Registered after `dir` exists, so it runs before `dir` is destroyed.
  static const bool cleanup = (std::atexit(removeScratch), true);
  (void)cleanup;
  return dir;
}

inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The game's World as a scenario run makes it (settings in memory, fake HTTP, every class
// registered), with the scratch folder searched first for content and no log echo.
inline std::unique_ptr<World> gameWorld() {
  AppOptions o;
  o.headless = true;
  o.testRun = true;
  o.content = scratch().string();
  std::string err;
  auto w = makeWorld(o, err);
  if (!w) {
    std::fprintf(stderr, "fuzz: cannot make the game's World: %s\n", err.c_str());
    std::abort();
  }
  w->device().setEcho(false);
  return w;
}

}  // namespace ov::fuzz
