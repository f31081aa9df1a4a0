/*
 * Finds the default settings file and the content folders by looking around the executable's path.
 * findGameFolders tries the installed layout first, then climbs from the executable's folder until
 * it meets a marker file, which readMarker parses. The result is written to `out` only on success,
 * so a caller's GameFolders is unchanged after an error.
 */
#include "app/game_folders.h"

#include <fstream>
#include <system_error>

namespace ov {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBuildMarker = "ovelspire-folders.txt";
constexpr int kLevelsUp = 4;

// The error_code overload does not throw on a file-system error; a path that cannot be examined
// counts as absent.
bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Reads a build tree's folder list; false with a message when a line is not understood.
bool readMarker(const fs::path& file, GameFolders& out, std::string& err) {
  std::ifstream in(file);
  if (!in) return err = "cannot read " + file.string(), false;
  GameFolders f;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    // Only the first space separates, so a path may itself contain spaces. A line without one gets
    // an empty value and is rejected below.
    const auto space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    if (value.empty() || (key != "config" && key != "content"))
      return err = file.string() + ":" + std::to_string(n) + ": expected 'config PATH' or " +
                   "'content PATH'",
             false;
    // A second config line replaces the first, while content lines add up in file order.
    if (key == "config")
      f.config = value;
    else
      f.content.push_back(value);
  }
  if (f.config.empty() || f.content.empty())
    return err = file.string() + ": needs a config line and a content line", false;
  out = std::move(f);
  return true;
}

}  // namespace

fs::path executablePath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  if (argv0 && *argv0) {
    fs::path p = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
    if (!ec) return p;
  }
  return {};
}

bool findGameFolders(const fs::path& exe, GameFolders& out, std::string& err) {
  if (exe.empty()) return err = "cannot tell where the game's executable is", false;
  const fs::path bin = exe.parent_path();
  // For /opt/g/bin/ovelspire this is /opt/g/share/ovelspire.
  const fs::path share = bin.parent_path() / "share" / "ovelspire";
  if (present(share / "config" / "default.json") && present(share / "content")) {
    out.config = share / "config" / "default.json";
    out.content = {share / "content"};
    return true;
  }
  fs::path dir = bin;
  // `i` runs from 0 to 4, so the executable's own folder and up to four above it are tried.
  for (int i = 0; i <= kLevelsUp && !dir.empty(); ++i, dir = dir.parent_path()) {
    // The nearest marker decides: if it is malformed the search ends with its error and does not
    // climb further.
    if (present(dir / kBuildMarker)) return readMarker(dir / kBuildMarker, out, err);
    // The root's parent_path is the root itself, so the `dir.empty()` test alone would not stop
    // the climb there.
    if (dir == dir.root_path()) break;
  }
  err = "no game content next to " + exe.string() + " (expected " + share.string() +
        "/content and " + (share / "config" / "default.json").string() + ")";
  return false;
}

}  // namespace ov
