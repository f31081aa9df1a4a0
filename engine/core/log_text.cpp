#include "engine/core/log_text.h"

#include <cstdint>
#include <cstdio>

namespace ov {

namespace {

// One character of UTF-8 at `at`: its code point and length, or code point -1 and length 1
// for a byte that starts no well-formed sequence.
struct Char {
  int32_t cp;
  size_t len;
};

Char next(std::string_view s, size_t at) {
  const auto b = [&](size_t i) { return static_cast<uint8_t>(s[at + i]); };
  const uint8_t c = b(0);
  if (c < 0x80) return {c, 1};
  size_t len = 0;
  int32_t cp = 0, min = 0;
  if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return {-1, 1};
  }
  if (at + len > s.size()) return {-1, 1};
  for (size_t i = 1; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80) return {-1, 1};
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode's end are not UTF-8.
  if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {-1, 1};
  return {cp, len};
}

bool isControl(int32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

// Characters that change how the rest of a line reads without being controls.
bool isInvisibleTurn(int32_t cp) {
  return cp == 0x2028 || cp == 0x2029 || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

void hexByte(std::string& out, uint8_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02x", v);
  out += buf;
}

void escapeControl(std::string& out, int32_t cp) {
  switch (cp) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case 0:
      out += "\\0";
      return;
    default:
      break;
  }
  if (cp < 0x80) {  // above, \xNN would read as a byte that is not UTF-8
    hexByte(out, static_cast<uint8_t>(cp));
    return;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\u{%04x}", static_cast<unsigned>(cp));
  out += buf;
}

}  // namespace

std::string logText(std::string_view text, size_t maxCharacters) {
  std::string out;
  out.reserve(text.size() < 512 ? text.size() : 512);
  size_t at = 0, count = 0;
  while (at < text.size()) {
    if (count == maxCharacters) {
      out += "... (" + std::to_string(text.size()) + " bytes)";
      return out;
    }
    const Char c = next(text, at);
    if (c.cp < 0) {
      hexByte(out, static_cast<uint8_t>(text[at]));
    } else if (isControl(c.cp) || isInvisibleTurn(c.cp)) {
      escapeControl(out, c.cp);
    } else {
      out.append(text.data() + at, c.len);
    }
    at += c.len;
    ++count;
  }
  return out;
}

bool isPlainText(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Char c = next(text, at);
    if (c.cp < 0) return false;
    if (isControl(c.cp) && c.cp != '\t' && c.cp != '\r' && c.cp != '\n') return false;
    at += c.len;
  }
  return true;
}

bool isLogSafe(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const auto b = static_cast<uint8_t>(text[at]);
    if (b >= 0x20 && b < 0x7F) {
      ++at;
      continue;
    }
    const Char c = next(text, at);
    if (c.cp < 0 || isControl(c.cp) || isInvisibleTurn(c.cp)) return false;
    at += c.len;
  }
  return true;
}

}  // namespace ov
