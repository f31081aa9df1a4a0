#include "engine/xml/xml.h"

#include <algorithm>

namespace ov {

namespace {

// Appends the text under `root` in document order, walking by sibling and parent links so
// that deep documents need no stack.
void appendText(pugi::xml_node root, std::string& out) {
  pugi::xml_node c = root.first_child();
  while (c) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    if (c.type() == pugi::node_element && c.first_child()) {
      c = c.first_child();
      continue;
    }
    while (c && c != root && !c.next_sibling()) c = c.parent();
    if (!c || c == root) break;
    c = c.next_sibling();
  }
}

// The deepest element nesting under `root`, walked the same way.
size_t elementDepth(pugi::xml_node root) {
  size_t depth = 0, deepest = 0;
  pugi::xml_node c = root.first_child();
  while (c) {
    if (c.type() == pugi::node_element) {
      deepest = std::max(deepest, depth + 1);
      if (c.first_child()) {
        c = c.first_child();
        ++depth;
        continue;
      }
    }
    while (c && c != root && !c.next_sibling()) {
      c = c.parent();
      --depth;
    }
    if (!c || c == root) break;
    c = c.next_sibling();
  }
  return deepest;
}

}  // namespace

size_t XmlNode::childCount() const {
  size_t n = 0;
  for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) ++n;
  return n;
}

XmlNode XmlNode::child(size_t index) const {
  pugi::xml_node c = node_.first_child();
  for (size_t i = 0; c && i < index; ++i) c = c.next_sibling();
  return XmlNode(c);
}

std::string XmlNode::name() const {
  return node_.name();
}

std::string XmlNode::text() const {
  switch (node_.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
      return node_.value();
    case pugi::node_element:
    case pugi::node_document: {
      std::string out;
      appendText(node_, out);
      return out;
    }
    default:
      return "";
  }
}

std::optional<XmlDocument> XmlDocument::parse(const std::string& text, std::string& err) {
  XmlDocument doc;
  // As a fragment, so that text outside the root shows up (and is refused below).
  unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                     pugi::parse_fragment | pugi::parse_doctype;
  pugi::xml_parse_result r = doc.doc_->load_buffer(text.data(), text.size(), options);
  if (!r) {
    err = std::string("not well-formed XML: ") + r.description() + " at character " +
          std::to_string(r.offset);
    return std::nullopt;
  }
  // A document has exactly one root element, no text around it, and a declaration only first.
  size_t elements = 0;
  for (pugi::xml_node c = doc.doc_->first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) ++elements;
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      err = "not well-formed XML: text outside the root element";
      return std::nullopt;
    }
    if (c.type() == pugi::node_doctype) {
      err = "refused: a DOCTYPE (document type and entity declarations are not read)";
      return std::nullopt;
    }
    if (c.type() == pugi::node_declaration && c != doc.doc_->first_child()) {
      err = "not well-formed XML: declaration after the start";
      return std::nullopt;
    }
  }
  if (elements != 1) {
    err = "not well-formed XML: " + std::to_string(elements) + " root elements";
    return std::nullopt;
  }
  if (elementDepth(doc.doc_->root()) > kMaxDepth) {
    err = "refused XML: elements nested deeper than " + std::to_string(kMaxDepth) + " elements";
    return std::nullopt;
  }
  return doc;
}

}  // namespace ov
