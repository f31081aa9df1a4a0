/*
 * These helpers turn raw record text into values without touching any game state. A record is cut
 * with splitText, each item goes through recordValue, and the result can be read by recordNumber.
 * Text that does not fit gives nullopt or false rather than a guessed value, so the caller picks
 * the fallback.
 */
#include "game/policy/record_text.h"

#include <cctype>
#include <limits>

namespace ov {

std::vector<std::string> splitText(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    // An empty separator would match at `start` without ever moving it on, so it counts as not
    // found and the whole text comes back as one piece.
    size_t at = sep.empty() ? std::string::npos : text.find(sep, start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

std::optional<std::string> recordValue(const std::string& item) {
  size_t first = item.find('=');
  if (first == std::string::npos) return std::nullopt;
  size_t second = item.find('=', first + 1);
  // For "a=b=c" the signs are at 1 and 3, so one character is taken: "b".
  return item.substr(first + 1,
                     second == std::string::npos ? std::string::npos : second - first - 1);
}

std::optional<int32_t> recordNumber(const std::string& value) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  size_t i = 0, end = value.size();
  while (i < end && space(value[i])) ++i;
  while (end > i && space(value[end - 1])) --end;
  if (i == end) return std::nullopt;
  bool negative = false;
  if (value[i] == '+' || value[i] == '-') {
    negative = value[i] == '-';
    ++i;
  }
  if (i == end) return std::nullopt;
  int64_t n = 0;
  for (; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(value[i]))) return std::nullopt;
    n = n * 10 + (value[i] - '0');
    // Testing after each digit keeps `n` far from 64-bit overflow. The limit is one above the
    // maximum because 2147483648 is still valid once a minus sign is applied; without the sign,
    // the range test below rejects it.
    if (n > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) n = -n;
  if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min())
    return std::nullopt;
  return static_cast<int32_t>(n);
}

bool fetchableAddress(const std::string& url) {
  auto starts = [&url](const char* p) {
    size_t n = std::char_traits<char>::length(p);
    // An address that is only the scheme, with nothing after it, is refused too.
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

size_t characterCount(const std::string& utf8) {
  size_t n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter such as C3
  // A9 counts once.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace ov
