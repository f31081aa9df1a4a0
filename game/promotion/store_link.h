// Store links: the store page of an app is "market://details?id=" followed by its store id.
// Every tile, promotion picture and the quit dialog's rate button open one through
// openStorePage, which refuses what is not a store id and asks the grown-up gate first.
//
// A store id is a package name: two or more segments separated by ".", each a letter (a-z,
// A-Z) followed by letters, digits or "_", at most 255 characters in all ("com.app_2.x9").
// Anything else (empty, one segment, "..", ".com", "com..x", "1com", "_._", a space, "&",
// "/", ":" ...) opens nothing and logs "store link: not a store id '<id>'", the id written
// as engine/core/log_text.h says and cut at 64 characters, so that a hostile feed cannot
// write control characters or a page of text into the log. The publisher's checker
// (tools/record) tests ids with the same validStoreId.
// Costs: O(length of the id).
#pragma once

#include <cstddef>
#include <string>

namespace ov {

class World;

inline constexpr const char* kStoreDetails = "market://details?id=";
inline constexpr size_t kMaxStoreIdLength = 255;
inline constexpr size_t kStoreIdLogCharacters = 64;

bool validStoreId(const std::string& id);
// The id as it may appear in a log line (see above).
std::string printableId(const std::string& id);
// Opens the store page of `id` through the grown-up gate (openOutside); a bad id opens
// nothing. True when the id was good (whether or not the gate is then passed).
bool openStorePage(World& world, const std::string& id);

}  // namespace ov
