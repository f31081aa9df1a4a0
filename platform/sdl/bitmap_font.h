// A tiny built-in font for the front end's own labels (the test adverts): 5 x 7 pixel capital
// letters, digits and a little punctuation, drawn as filled squares. Lower-case letters are
// drawn as capitals; characters it does not know are drawn as a hollow box.
//
// Costs: layout is O(characters) and allocates the squares of the lit pixels (at most 35 a
// character); drawing is one SDL_RenderFillRectsF call.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct SDL_Renderer;

namespace ov {

struct BitmapFont {
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kAdvance = 6;  // glyph width plus one column of space

  // The rows of a glyph, top first; bit 4 is the leftmost column.
  static const uint8_t* glyph(char c);

  // Width of `text` in font pixels (no trailing space column).
  static int width(std::string_view text);
};

// A lit font pixel placed in the window.
struct FontSquare {
  float x, y, size;
};

// The squares of `text` drawn with its top-left corner at (x, y) and each font pixel `scale`
// window pixels wide.
std::vector<FontSquare> layoutText(std::string_view text, float x, float y, float scale);

// Draws `text` centred on (cx, cy), as large as fits in maxWidth x maxHeight, in the
// renderer's current draw colour.
void drawTextCentred(SDL_Renderer* renderer, std::string_view text, float cx, float cy,
                     float maxWidth, float maxHeight);

}  // namespace ov
