#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/widgets/rect.hpp"

namespace kindling {

// One baked glyph: its box from the pen position (pixels at the bake size, y down from the
// baseline) and its place in the atlas (0..1).
struct Glyph {
  char32_t codepoint = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
};

// The font's glyphs, a white patch for plain boxes and a rounded panel for sprites the art
// lacks, as coverage (alpha only) above the rows kept for the art.
class FontAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr float kBakePixels = 56.0f;
  static constexpr int kPanelPixels = 64;        // the rounded panel's square in the atlas
  static constexpr float kPanelRadius = 24.0f;   // its corner radius, atlas pixels
  // The bottom rows are left for the interface art (WidgetAtlas).
  static constexpr int kArtRows = 576;

  // The characters the game draws; the font file is cut down to these at build time.
  static std::span<const char32_t> Characters();

  // False (and nothing but the white patch and panel) when the font cannot be read.
  bool Build(std::span<const unsigned char> fontFile);

  // The glyph, or the one for '?' when the font lacks it; null only without a font.
  const Glyph* Find(char32_t codepoint) const;
  bool HasFont() const { return !_glyphs.empty(); }
  // Line metrics at the bake size: ascent above the baseline, descent below it (positive).
  float Ascent() const { return _ascent; }
  float Descent() const { return _descent; }
  float LineGap() const { return _lineGap; }

  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
  Vec2 WhiteUv() const { return _white; }
  Rect PanelUv() const { return _panel; }

 private:
  void DrawWhiteAndPanel();

  std::vector<std::uint8_t> _pixels;
  std::vector<Glyph> _glyphs;  // by codepoint
  std::array<int, 128> _ascii{};  // index + 1 into _glyphs, 0 when absent
  const Glyph* _fallback = nullptr;
  float _ascent = 0, _descent = 0, _lineGap = 0;
  Vec2 _white;
  Rect _panel;
};

}  // namespace kindling
