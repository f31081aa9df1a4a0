#include "engine/xml/xml.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace ov {

namespace {

// Whether `c` is a character XML allows in a document.
bool xmlChar(unsigned long c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Checks the references in raw (undecoded) character data or an attribute value: every "&"
// starts one of the five predefined entities or a character reference naming a character.
// Empty when they are all fine, else why not.
std::string checkReferences(const char* raw) {
  static const char* const kEntities[] = {"lt", "gt", "amp", "apos", "quot"};
  for (const char* p = std::strchr(raw, '&'); p; p = std::strchr(p + 1, '&')) {
    const char* end = std::strchr(p, ';');
    const char* stop = p + 1;
    while (*stop && *stop != ';' && *stop != '&' && *stop != '<' && *stop != ' ' && stop - p < 40)
      ++stop;
    if (!end || end != stop) return "a bare '&' (write &amp;)";
    const std::string name(p + 1, end);
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string digits = name.substr(hex ? 2 : 1);
      unsigned long code = 0;
      bool ok = !digits.empty() && digits.size() <= 8;
      for (char c : digits) {
        const bool dec = c >= '0' && c <= '9';
        const bool hexDigit = dec || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        ok = ok && (hex ? hexDigit : dec);
        if (!ok) break;
        const unsigned long d = dec ? c - '0' : (c | 0x20) - 'a' + 10;
        code = code * (hex ? 16 : 10) + d;
      }
      if (!ok || !xmlChar(code))
        return "the character reference '&" + name + ";' names no character";
      continue;
    }
    if (std::find_if(std::begin(kEntities), std::end(kEntities),
                     [&](const char* e) { return name == e; }) == std::end(kEntities))
      return "the entity '&" + name + ";' is not defined (XML defines only &lt; &gt; &amp; " +
             "&apos; &quot;)";
  }
  return "";
}

// The well-formedness rules pugixml leaves to its user, over a tree parsed without decoding
// references: references in text and attribute values, no "<" in an attribute value, no
// "]]>" in text, every attribute name once per element (pugixml itself refuses a processing
// instruction named "xml" in any case). Walks by sibling and parent links (no recursion).
// Empty when the tree keeps them, else the first rule broken and where.
std::string checkWellFormed(pugi::xml_node root) {
  auto at = [](pugi::xml_node n) {
    return " at character " + std::to_string(std::max<ptrdiff_t>(n.offset_debug(), 0));
  };
  pugi::xml_node c = root.first_child();
  while (c) {
    switch (c.type()) {
      case pugi::node_pcdata:
        if (std::string why = checkReferences(c.value()); !why.empty()) return why + at(c);
        if (std::strstr(c.value(), "]]>")) return "']]>' in text" + at(c);
        break;
      case pugi::node_element:
      case pugi::node_declaration: {
        std::set<std::string> names;
        for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
          if (!names.insert(a.name()).second)
            return std::string("the attribute '") + a.name() + "' twice in <" + c.name() + ">" +
                   at(c);
          if (std::strchr(a.value(), '<'))
            return std::string("'<' in the value of attribute '") + a.name() + "'" + at(c);
          if (std::string why = checkReferences(a.value()); !why.empty())
            return why + " in attribute '" + a.name() + "'" + at(c);
        }
        break;
      }
      default:
        break;
    }
    if (c.type() == pugi::node_element && c.first_child()) {
      c = c.first_child();
      continue;
    }
    while (c && c != root && !c.next_sibling()) c = c.parent();
    if (!c || c == root) break;
    c = c.next_sibling();
  }
  return "";
}

// Characters XML never allows, written as they are (C0 controls but tab, line feed and
// carriage return). The offset of the first, or npos.
size_t firstForbiddenByte(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 && b != 0x9 && b != 0xA && b != 0xD) return i;
  }
  return std::string::npos;
}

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
    case pugi::node_pi:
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
  if (size_t bad = firstForbiddenByte(text); bad != std::string::npos) {
    err = "not well-formed XML: a control character (code " +
          std::to_string(static_cast<unsigned char>(text[bad])) + ") at character " +
          std::to_string(bad);
    return std::nullopt;
  }
  XmlDocument doc;
  // As a fragment, so that text outside the root shows up (and is refused below).
  const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                           pugi::parse_pi | pugi::parse_fragment | pugi::parse_doctype;
  // First undecoded, to check what pugixml does not: references and attributes.
  pugi::xml_parse_result r =
      doc.doc_->load_buffer(text.data(), text.size(), options & ~pugi::parse_escapes);
  if (!r) {
    err = std::string("not well-formed XML: ") + r.description() + " at character " +
          std::to_string(r.offset);
    return std::nullopt;
  }
  for (pugi::xml_node c = doc.doc_->first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_doctype) {
      err = "refused: a DOCTYPE (document type and entity declarations are not read)";
      return std::nullopt;
    }
  }
  if (std::string why = checkWellFormed(doc.doc_->root()); !why.empty()) {
    err = "not well-formed XML: " + why;
    return std::nullopt;
  }
  r = doc.doc_->load_buffer(text.data(), text.size(), options);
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
