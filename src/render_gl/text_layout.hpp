#pragma once
#include <string_view>
#include <vector>

#include "platform/widgets/rect.hpp"
#include "platform/widgets/text.hpp"
#include "render_gl/font_atlas.hpp"

namespace kindling {

// One glyph to draw: where on the screen (pixels, y up) and where in the atlas.
struct GlyphQuad {
  Rect screen;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the glyph's top
};

// Lays UTF-8 text out in a screen rectangle: lines break at "\n" and, when a line is wider
// than the box, at the last space; each line is aligned on its own. `pixelSize` is the
// height from the lowest descender to the highest ascender. Writes into `out` (cleared
// first); keeps its capacity, so a steady frame does not allocate.
void LayoutText(const FontAtlas& font, std::string_view text, float pixelSize, Rect box, TextAlignment alignment,
                std::vector<GlyphQuad>& out);

// The width of one line of text at `pixelSize`.
float MeasureText(const FontAtlas& font, std::string_view text, float pixelSize);

// The size a label is drawn at in `box`: its own, or for a shrinking label smaller until its
// line fits the box's width, outline included.
float FittedTextSize(const FontAtlas& font, const Text& text, float pixelSize, float outlinePixels, Rect box);

// Decodes one character at `pos` and moves past it; broken bytes come out as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& pos);

}  // namespace kindling
