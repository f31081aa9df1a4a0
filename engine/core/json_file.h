// Reading text files and JSON (comments allowed) without trusting them.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace ov {

// The largest file of text any reader takes (scenes, config, settings, scenarios).
constexpr size_t kMaxTextFileBytes = 4u << 20;

// Reads a whole regular file of at most `maxBytes`; false with a reason naming the file when
// it cannot be opened, is not a regular file (a FIFO, a device such as /dev/zero, a folder:
// refused without reading or waiting) or is larger. Links are followed. O(size).
bool readTextFile(const std::string& file, size_t maxBytes, std::string& out, std::string& err);

// The deepest nesting of arrays and objects any JSON read accepts; no real file comes near.
constexpr int kMaxJsonDepth = 512;

// Parses JSON text with comments; false with a reason in `err`: where it stops being JSON
// (line and column), a number past the range of a double ("number out of range '1e400' at
// line 3, column 14"), or nesting deeper than kMaxJsonDepth. Never throws. O(n), two passes.
bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& err);
// readTextFile (kMaxTextFileBytes) and parseJsonText; errors name the file.
bool readJsonFile(const std::string& file, nlohmann::json& out, std::string& err);

}  // namespace ov
