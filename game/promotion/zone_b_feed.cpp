/*
 * Turns feed text into store ids and an optional sheet address by walking nodes by position. Each
 * check returns early with a reason in `err`, and the length test comes before the parse, so an
 * overlong text is never parsed.
 */
#include "game/promotion/zone_b_feed.h"

#include "engine/xml/xml.h"
#include "game/policy/record_text.h"

namespace ov {

std::optional<ZoneBFeed> readZoneBFeed(const std::string& text, std::string& err) {
  if (text.empty()) {
    err = "empty document";
    return std::nullopt;
  }
  size_t chars = characterCount(text);
  if (chars >= kZoneBFeedMaxCharacters) {
    err = std::to_string(chars) + " characters (the limit is below " +
          std::to_string(kZoneBFeedMaxCharacters) + ")";
    return std::nullopt;
  }
  std::optional<XmlDocument> doc = XmlDocument::parse(text, err);
  if (!doc) return std::nullopt;
  XmlNode root = doc->child(1);
  if (root.empty()) {
    err = "no top-level node 1 (the root element after the declaration)";
    return std::nullopt;
  }
  XmlNode ids = root.child(0);
  if (ids.empty()) {
    err = "top-level node 1 has no child 0 (the store ids)";
    return std::nullopt;
  }
  ZoneBFeed feed;
  // An id text "12,,7," gives four pieces: "12", "", "7" and "". Callers must expect empty ids.
  feed.ids = splitText(ids.text(), ",");
  XmlNode sheet = root.child(1);
  if (!sheet.empty()) feed.sheet = sheet.text();
  return feed;
}

}  // namespace ov
