/*
 * Turns a text into glyph quads in two passes: the first breaks it into lines measured in the
 * atlas's bake pixels, the second aligns those lines in the box and places the glyphs at the
 * wanted size. Both decode alike, and a character the font lacks has no width and no quad, so
 * measured and drawn widths agree. A shrinking label's size has to be worked out before the
 * layout, which itself only wraps.
 */
#include "render_gl/text_layout.hpp"

#include <algorithm>
#include <array>

namespace kindling {
namespace {
// Further lines are dropped; the fixed array keeps line breaking off the heap.
constexpr std::size_t kMaxLines = 64;

// Byte offsets into the text, `end` exclusive; the width is unscaled, in bake pixels.
struct Line {
  std::size_t begin = 0, end = 0;
  float width = 0;
};

float Advance(const FontAtlas& font, char32_t c) {
  const Glyph* g = font.Find(c);
  return g ? g->advance : 0.0f;
}

bool IsBreak(char32_t c) { return c == U' '; }
}  // namespace

// `pos` must lie inside the text, as the first byte is read unchecked. At least one byte is
// consumed, so the callers' loops end.
char32_t NextCodepoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t c = 0;
  // The lead's high bits tell how many bytes follow. E2 82 AC: the lead leaves 2, the next byte
  // makes it 0x82, the last 0x20AC.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte stays unread: C3 41 gives U+FFFD, then a plain A.
    if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(pos++) & 0x3F);
  }
  return c;
}

float MeasureText(const FontAtlas& font, std::string_view text, float pixelSize) {
  const float scale = pixelSize / FontAtlas::kBakePixels;
  float width = 0;
  for (std::size_t pos = 0; pos < text.size();) width += Advance(font, NextCodepoint(text, pos));
  return width * scale;
}

// Width grows in step with size, so one ratio is enough: size 40, width 300 and a room of 200 give
// about 26.6. With no room left the size is 0, for which LayoutText yields no quads.
float FittedTextSize(const FontAtlas& font, const Text& text, float pixelSize, float outlinePixels, Rect box) {
  if (!text.shrinkToFit || pixelSize <= 0) return pixelSize;
  const float room = box.width - 2 * outlinePixels;
  const float width = MeasureText(font, text.text, pixelSize);
  if (width <= room || width <= 0) return pixelSize;
  // A hair under the exact fit: the line break sums the same advances in another order, and
  // a rounding over the width would send the last word to a line of its own.
  constexpr float kRoundingRoom = 0.998f;
  return pixelSize * std::max(room, 0.0f) / width * kRoundingRoom;
}

void LayoutText(const FontAtlas& font, std::string_view text, float pixelSize, Rect box, TextAlignment alignment,
                std::vector<GlyphQuad>& out) {
  out.clear();
  if (!font.HasFont() || text.empty() || pixelSize <= 0) return;
  const float scale = pixelSize / FontAtlas::kBakePixels;
  const float maxWidth = box.width / scale;  // in bake pixels

  // Break into lines first, in bake pixels.
  std::array<Line, kMaxLines> lines;
  std::size_t lineCount = 0;
  Line current;
  std::size_t lastSpace = std::string_view::npos;
  float widthAtSpace = 0;
  const auto finish = [&](std::size_t end, float width, std::size_t next) {
    if (lineCount < kMaxLines) lines[lineCount++] = {current.begin, end, width};
    current = {next, next, 0};
    lastSpace = std::string_view::npos;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t at = pos;
    const char32_t c = NextCodepoint(text, pos);
    if (c == U'\n') {
      finish(at, current.width, pos);
      continue;
    }
    const float advance = Advance(font, c);
    if (IsBreak(c)) {
      lastSpace = at;
      widthAtSpace = current.width;
    } else if (current.width + advance > maxWidth && lastSpace != std::string_view::npos) {
      // Wrap at the last space; what followed it starts the next line.
      const float carried = current.width - widthAtSpace - Advance(font, U' ');
      // With letters 10 wide, a space 5 and room for 40, "ab cd" overflows at d: the line closes
      // at 20 and c carries 10 over. A word with no space before it on its line runs over the box
      // instead.
      finish(lastSpace, widthAtSpace, lastSpace + 1);
      current.width = carried;
    }
    current.width += advance;
  }
  finish(text.size(), current.width, text.size());

  const float lineHeight = (font.Ascent() + font.Descent() + font.LineGap()) * scale;
  const float blockHeight = (font.Ascent() + font.Descent()) * scale + lineHeight * static_cast<float>(lineCount - 1);
  // Relies on the enum running row by row: value 5 is column 2, row 1.
  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;     // 0 top, 1 middle, 2 bottom
  float top = box.y + box.height;
  if (row == 1) top = box.y + (box.height + blockHeight) * 0.5f;
  if (row == 2) top = box.y + blockHeight;

  for (std::size_t i = 0; i < lineCount; ++i) {
    const Line& line = lines[i];
    const float width = line.width * scale;
    float x = box.x;
    if (column == 1) x = box.x + (box.width - width) * 0.5f;
    if (column == 2) x = box.x + box.width - width;
    const float baseline = top - font.Ascent() * scale - lineHeight * static_cast<float>(i);
    for (std::size_t pos = line.begin; pos < line.end;) {
      const Glyph* g = font.Find(NextCodepoint(text, pos));
      if (!g) continue;
      if (g->x1 > g->x0 && g->y1 > g->y0) {
        GlyphQuad q;
        // Glyph boxes grow downwards from the baseline while the screen's y grows upwards, so y1
        // gives the lower edge.
        q.screen = Rect::FromMinMax({x + g->x0 * scale, baseline - g->y1 * scale}, {x + g->x1 * scale, baseline - g->y0 * scale});
        q.u0 = g->u0;
        q.v0 = g->v0;
        q.u1 = g->u1;
        q.v1 = g->v1;
        out.push_back(q);
      }
      x += g->advance * scale;
    }
  }
}

}  // namespace kindling
