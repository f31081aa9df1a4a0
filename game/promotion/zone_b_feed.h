// The zone B feed document as the game reads it, by position only (no element or attribute
// name is looked at):
//   top-level node 0   anything, normally the XML declaration
//   top-level node 1   the root element; of its child nodes (white space between elements is
//                      no node, a comment is one):
//     child 0          text: the store ids separated by "," (pieces kept as they are, empty
//                      ones included: a trailing "," adds an empty id)
//     child 1          text: the address of the 2x2 sheet picture
// The whole document must be shorter than 1000 characters (characters, not bytes).
//
// Shared by LoadAdsInApp_ZoneB and the publisher's checker. Cost: linear in the text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ov {

constexpr size_t kZoneBFeedMaxCharacters = 1000;  // a document this long or longer is dropped

struct ZoneBFeed {
  std::vector<std::string> ids;      // the pieces of child 0, in order (at least one)
  std::optional<std::string> sheet;  // child 1's text; absent when the root has no child 1
};

// Reads a feed document. nullopt, with why in `err`, when the game drops the feed: an empty
// text, 1000 characters or more, not well-formed XML, a DOCTYPE, no top-level node 1 or no
// child 0 under it.
std::optional<ZoneBFeed> readZoneBFeed(const std::string& text, std::string& err);

}  // namespace ov
