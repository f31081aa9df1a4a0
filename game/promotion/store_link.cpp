/*
 * Checks a store id in one pass over its characters and passes only an accepted one on to
 * openOutside.
 */
#include "game/promotion/store_link.h"

#include "engine/core/log_text.h"
#include "engine/core/world.h"
#include "game/policy/parental_gate.h"

namespace ov {

bool validStoreId(const std::string& id) {
  if (id.size() > kMaxStoreIdLength) return false;
  // The ranges are spelled out so that no locale can widen them; bytes above 127, as in accented
  // UTF-8 letters, are refused.
  auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  size_t segments = 0;
  bool segmentStart = true;  // the next character begins a segment
  for (unsigned char c : id) {
    if (segmentStart) {
      if (!letter(c)) return false;
      segmentStart = false;
      ++segments;
    } else if (c == '.') {
      segmentStart = true;
    } else if (!letter(c) && !digit(c) && c != '_') {
      return false;
    }
  }
  // "com" fails with one segment, and "com.app." fails because its last dot still waits for a
  // segment.
  return segments >= 2 && !segmentStart;
}

std::string printableId(const std::string& id) {
  return logText(id, kStoreIdLogCharacters);
}

bool openStorePage(World& world, const std::string& id) {
  if (!validStoreId(id)) {
    world.log("store link: not a store id '" + printableId(id) + "'");
    return false;
  }
  openOutside(world, kStoreDetails + id);
  return true;
}

}  // namespace ov
