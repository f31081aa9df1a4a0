/*
 * Checks store ids, makes refused ones printable for the log, and opens the store page for
 * accepted ones.
 */
#include "game/promotion/store_link.h"

#include "engine/core/world.h"
#include "game/policy/parental_gate.h"

namespace ov {

bool validStoreId(const std::string& id) {
  if (id.empty() || id.size() > 255) return false;
  for (unsigned char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string printableId(const std::string& id) {
  std::string out;
  for (unsigned char c : id) {
    // Tested before adding, so an id of exactly 64 bytes is kept whole and a longer one becomes 64
    // characters plus "...".
    if (out.size() == 64) {
      out += "...";
      break;
    }
    out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  return out;
}

bool openStorePage(World& world, const std::string& id) {
  if (!validStoreId(id)) {
    world.log("store link: not a store id '" + printableId(id) + "'");
    return false;
  }
  // The accepted characters need no URL escaping, so the id is appended as it is.
  openOutside(world, kStoreDetails + id);
  return true;
}

}  // namespace ov
