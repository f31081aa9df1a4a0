// How the publisher's texts are read: the remote control records (items split on "|", the
// value of an item between its first and second "="), their numbers and switches, and the
// addresses that the records and the zone B feed name. Shared by the loaders and by the
// publisher's checker (tools/record), so that both read a record the same way.
//
// Costs: every call is linear in its text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov {

// Splits on every `sep` (not empty); empty pieces count: "a||b" -> "a", "", "b"; "" -> "".
std::vector<std::string> splitText(const std::string& text, const std::string& sep);

// An item's value: the text between its first and second "=", or to the end of the item when
// it has one "=". nullopt when the item has no "=" at all.
std::optional<std::string> recordValue(const std::string& item);

// A decimal 32-bit signed integer with an optional sign and white space (space, tab, line
// breaks) around it; nullopt for anything else, an overflow included.
std::optional<int32_t> recordNumber(const std::string& value);

// A switch is on only for exactly "on".
inline bool recordSwitch(const std::string& value) {
  return value == "on";
}

// True for an address the game may request: it starts with http:// or https:// (any case).
bool fetchableAddress(const std::string& url);

// Characters of UTF-8 text, not bytes: a well-formed sequence is one character, every byte
// outside one (a stray continuation byte, a cut sequence) is one character too.
size_t characterCount(const std::string& utf8);

// The loading-screen seconds of a main record as the game takes them (items 3 and 4). Only
// what could hold a child on the loading screen is changed:
//   - the loading time is how long the screen counts: clamped to 0..30 s;
//   - the show time is the second of the count from which a case-2 interstitial may come. A
//     negative one reads as 0 (it acts as 0 anyway: the count starts at 0); one past the
//     loading time is kept, and means what it says: the count ends first, so case 2 opens the
//     level without an interstitial (30 and 100 give a plain 30-second count).
constexpr int32_t kMinRecordSeconds = 0;
constexpr int32_t kMaxRecordSeconds = 30;  // the longest loading time
inline int32_t recordLoadTime(int32_t seconds) {
  return std::clamp(seconds, kMinRecordSeconds, kMaxRecordSeconds);
}
inline int32_t recordShowTime(int32_t seconds) {
  return std::max(seconds, kMinRecordSeconds);
}

}  // namespace ov
