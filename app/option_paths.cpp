/*
 * Checks the paths from the command line with stat, one option after another. The && chain stops
 * at the first bad one, so err describes a single option.
 */
#include "app/option_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/app.h"

namespace ov {

namespace {

enum class Want { File, Folder };

// What the path is when it is not what is wanted: "a folder", "a FIFO" ...
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISREG(mode)) return "a file";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file or folder";
}

bool check(const char* option, const std::string& path, Want want, std::string& err) {
  // An empty path stands for an option that was not given.
  if (path.empty()) return true;
  const char* wanted = want == Want::File ? "file" : "folder";
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    // Saved at once, since building the message can change errno.
    const int e = errno;
    err = std::string(option) + " " + path + ": " +
          (e == ENOENT || e == ENOTDIR ? std::string("no such ") + wanted : std::strerror(e));
    return false;
  }
  // stat follows links, so a link is judged by its target.
  const bool ok = want == Want::File ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode);
  if (!ok) {
    // For example, "--config /tmp" gives "--config /tmp: a folder, not a file".
    err = std::string(option) + " " + path + ": " + kindOf(st.st_mode) + ", not a " + wanted;
    return false;
  }
  return true;
}

}  // namespace

bool checkOptionPaths(const AppOptions& o, std::string& err) {
  return check("--config", o.config, Want::File, err) &&
         check("--scenario", o.scenario, Want::File, err) &&
         check("--content", o.content, Want::Folder, err) &&
         check("--data-dir", o.dataDir, Want::Folder, err);
}

}  // namespace ov
