// XML documents read by position: the view that feeds and records need, nothing more.
//
//   std::string err;
//   auto doc = XmlDocument::parse(text, err);
//   if (!doc) { log("feed: " + err); return; }
//   std::string ids = doc->child(1).child(0).text();
//
// Nodes are counted as they appear: the XML declaration is a node and so is a comment; text
// between elements that is only white space is not, so indentation changes no position.
// Element nodes have their tag as name(); other nodes have an empty name ("xml" for the
// declaration). text() is all the text inside a node, nested elements included, in document
// order (CDATA too, comments not); for a text or comment node it is its own content.
// A position past the end gives an empty node, whose children, name and text are empty.
// Well-formed means one root element, nothing but markup around it, every tag closed;
// an entity that XML does not define ("&nbsp;") is kept as written. A document with a
// DOCTYPE is refused whole, so no entity declaration is ever read or expanded.
//
// Elements nest at most kMaxDepth levels (the root is level 1); deeper documents are refused
// by parse, so nothing built on them recurses deeply.
//
// Costs: parse is linear in the text; child(i) walks i siblings; text() walks the subtree
// without recursing.
#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace ov {

class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(pugi::xml_node node) : node_(node) {}

  bool empty() const { return !node_; }
  size_t childCount() const;
  XmlNode child(size_t index) const;
  std::string name() const;
  std::string text() const;

 private:
  pugi::xml_node node_;
};

class XmlDocument {
 public:
  static constexpr size_t kMaxDepth = 256;  // no feed or record comes near
  // Parses `text`; nullopt with a reason and its character offset in `err` when it is not
  // well-formed XML.
  static std::optional<XmlDocument> parse(const std::string& text, std::string& err);

  // The top-level nodes: declaration, comments and the root element, in order.
  size_t childCount() const { return top().childCount(); }
  XmlNode child(size_t index) const { return top().child(index); }

 private:
  XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
  XmlNode top() const { return XmlNode(doc_->root()); }
  std::unique_ptr<pugi::xml_document> doc_;  // pugixml documents do not move
};

}  // namespace ov
