// Reading JSON text and files (comments allowed) without trusting them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ov {

// The deepest nesting of arrays and objects any JSON read accepts; no real file comes near.
constexpr int kMaxJsonDepth = 512;

// Parses JSON text with comments; false with a reason in `err`: where it stops being JSON
// (line and column), a number past the range of a double ("number out of range '1e400' at
// line 3, column 14"), or nesting deeper than kMaxJsonDepth. Never throws. O(n), two passes.
bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& err);
bool readJsonFile(const std::string& file, nlohmann::json& out, std::string& err);

}  // namespace ov
