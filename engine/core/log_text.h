// Text from outside (a publisher's record, an address, a store id, a server's error) made fit
// for one line of the debug log.
//
//   world.log("main record: " + logText(error));
//
// logText escapes what could forge, hide or garble a line and cuts long texts:
//   - control characters are written as escapes: "\n", "\r", "\t", "\0", "\x1b" ... (C0 and
//     DEL), "\u{009b}" ... (the C1 controls U+0080..U+009F), so a CR/LF in a record cannot
//     start a line of its own, a NUL cannot end one and no terminal sequence gets through;
//   - bytes that are not well-formed UTF-8 (a stray continuation byte, a cut or overlong
//     sequence, a surrogate, a code point past U+10FFFF) are written as "\xNN", one a byte;
//   - the line and paragraph separators and the bidirectional controls (U+2028, U+2029,
//     U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) are written as "\u{202e}" ...;
//   - past `maxCharacters` characters the text is cut and "... (N bytes)" says how long it
//     was. Printable text within the limit comes out unchanged.
// The log itself (Device::log) escapes every line the same way, without cutting, as a last
// guard; logText is still what callers use, so that a long text is cut where it is logged.
//
// Costs: O(length of the text up to the cut); no allocation beyond the result.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ov {

// Characters of remote text a log line keeps: enough for a record of the publisher's, short
// enough that a hostile one cannot fill the log.
inline constexpr size_t kLogTextCharacters = 500;
inline constexpr size_t kNoCut = static_cast<size_t>(-1);

std::string logText(std::string_view text, size_t maxCharacters = kLogTextCharacters);

// True when every character of `text` would come out of logText unescaped: well-formed UTF-8
// with no control characters other than tab, CR and LF. O(length).
bool isPlainText(std::string_view text);

// True when `text` needs no escape at all (printable ASCII and well-formed UTF-8 without
// controls or separators): the log's fast path. O(length).
bool isLogSafe(std::string_view text);

}  // namespace ov
