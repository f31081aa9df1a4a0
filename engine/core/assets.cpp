/*
 * Maps a relative asset path to the first matching regular file among the roots.
 */
#include "engine/core/assets.h"

namespace ov {

namespace fs = std::filesystem;

fs::path AssetStore::resolve(const std::string& path) const {
  if (path.empty()) return {};
  fs::path rel(path);
  if (rel.is_absolute()) return {};
  for (auto& part : rel)
    if (part == "..") return {};
  std::error_code ec;
  for (auto& root : roots_) {
    fs::path full = root / rel;
    // With ec, a filesystem error reads as no match instead of throwing.
    if (fs::is_regular_file(full, ec)) return full;
  }
  return {};
}

}  // namespace ov
