// The publisher's checker: what the game takes from a remote control record (main or end) or
// a zone B feed document, item by item, with every item it would ignore or misread named.
// It reads texts exactly as the game does (game/policy/record_text.h, zone_b_feed.h).
//
// A problem is anything that makes the game take something else than the publisher probably
// meant: too few items, an item without "=", a number that is not one, a switch that is not
// exactly "on" or "off" (only "on" is On), a value with a second "=" (cut there), white space
// or a line break around a value (kept), an address that is not http or https (never
// requested), a loading time outside 0..30 s (clamped) or a negative show time (read as 0),
// a case outside 1..3, a store id list
// that is not four ids, a "###" inside a zone's store ids or sheet address (the game joins the
// two with "###" and splits them again: LoadAdsInApp::takenFromHandOff), and, for a feed, the
// document rules (zone_b_feed.h; a document that is not well-formed XML is dropped). Where
// the game stops applying a record, the items after the stop are listed as not applied.
#pragma once

#include <string>
#include <vector>

namespace ov::record {

enum class Kind { Main, End, Feed };

struct Report {
  Kind kind = Kind::Main;
  std::vector<std::string> lines;  // the item-by-item account, ready to print
  std::vector<std::string> problems;
  bool ok() const { return problems.empty(); }
};

// The kind a text most likely is: a feed when its first non-blank character is "<", else a
// main record with 5 items or more, else an end record.
Kind guessKind(const std::string& text);
const char* kindName(Kind kind);

Report check(const std::string& text, Kind kind);

}  // namespace ov::record
