// XML documents read by position: the view that feeds and records need, nothing more.
//
//   std::string err;
//   auto doc = XmlDocument::parse(text, err);
//   if (!doc) { log("feed: " + err); return; }
//   std::string ids = doc->child(1).child(0).text();
//
// Nodes are counted as they appear: every node of the document has its position where it
// stands, the XML declaration, each processing instruction ("<?target ...?>") and each comment
// as much as elements, text and CDATA; only text between elements that is nothing but white
// space is no node, so indentation changes no position. (A feed is read by position only, so
// a processing instruction before the root moves the root one place on, as a comment does.)
// Element nodes have their tag as name(), a processing instruction its target; other nodes
// have an empty name ("xml" for the declaration). text() is all the text inside a node, nested
// elements included, in document order (CDATA too, comments and processing instructions not);
// for a text, comment or processing instruction node it is its own content.
// A position past the end gives an empty node, whose children, name and text are empty.
//
// Well-formed means what XML 1.0 asks of a document without a DTD: one root element, nothing
// but markup around it, the declaration only at the start, every tag closed; every "&" in
// text or an attribute value starts &lt; &gt; &amp; &apos; &quot; or a character reference
// naming a character XML allows ("&nbsp;", a bare "&" and "&#0;" are faults); an attribute
// once per element, with no "<" in its value; no "]]>" in text; no control character but tab
// and line breaks; no processing instruction named "xml" other than the declaration. A
// document with a DOCTYPE is refused whole, so no entity declaration is ever read or
// expanded.
//
// Elements nest at most kMaxDepth levels (the root is level 1); deeper documents are refused
// by parse, so nothing built on them recurses deeply.
//
// Costs: parse is linear in the text (it reads it twice: once undecoded for the checks, once
// decoded); child(i) walks i siblings; text() walks the subtree without recursing.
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

  // The top-level nodes: declaration, processing instructions, comments and the root element,
  // in order.
  size_t childCount() const { return top().childCount(); }
  XmlNode child(size_t index) const { return top().child(index); }

 private:
  XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
  XmlNode top() const { return XmlNode(doc_->root()); }
  std::unique_ptr<pugi::xml_document> doc_;  // pugixml documents do not move
};

}  // namespace ov
