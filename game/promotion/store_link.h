// Store links: the store page of an app is "market://details?id=" followed by its store id.
// Every tile, promotion picture and the quit dialog's rate button open one through
// openStorePage, which refuses what is not a store id and asks the grown-up gate first.
//
// A store id is 1 to 255 characters, each a letter (a-z, A-Z), a digit, "." or "_". Anything
// else (empty, too long, a space, "&", "/", ":" ...) opens nothing and logs
// "store link: not a store id '<id>'", with characters outside printable ASCII written as
// "?" and the id cut at 64 characters, so a hostile feed cannot write control characters or
// a page of text into the log.
// Costs: O(length of the id).
#pragma once

#include <string>

namespace ov {

class World;

inline constexpr const char* kStoreDetails = "market://details?id=";

bool validStoreId(const std::string& id);
// The id as it may appear in a log line (see above).
std::string printableId(const std::string& id);
// Opens the store page of `id` through the grown-up gate (openOutside); a bad id opens
// nothing. True when the id was good (whether or not the gate is then passed).
bool openStorePage(World& world, const std::string& id);

}  // namespace ov
