#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/widgets/rect.hpp"
#include "render_gl/font_atlas.hpp"

namespace kindling {

// A sprite of the interface art, placed in the widget atlas: its atlas coordinates (x, y the
// top-left corner, v grows downwards) and the border a nine-slice sprite keeps unstretched, in
// sheet pixels (0: the sprite stretches whole).
struct AtlasSprite {
  Rect uv;
  float slicePixels = 0;
  float sliceU = 0, sliceV = 0;  // the border in atlas coordinates
};

// The one RGBA texture the widget pass draws from: the font's glyphs (white, their coverage in
// alpha) above, the rasterised interface art (build_atlas.py's sheet) in the bottom rows.
class WidgetAtlas {
 public:
  static constexpr int kSize = FontAtlas::kSize;

  // The font and, when given, the sheet (PNG) with its index (JSON). What cannot be read is
  // logged and left out: texts or sprites are then missing, never the game.
  void Build(std::span<const unsigned char> fontFile, std::span<const unsigned char> sheetPng = {},
             std::string_view sheetIndex = {});

  const FontAtlas& Font() const { return _font; }
  // Null for a name the sheet lacks.
  const AtlasSprite* FindSprite(const std::string& name) const;
  std::size_t SpriteCount() const { return _sprites.size(); }
  // kSize x kSize, four bytes a pixel, top row first.
  const std::vector<std::uint8_t>& Rgba() const { return _rgba; }

  // Reads the sheet into the atlas's art rows; false with the reason when it cannot.
  bool AddSheet(std::span<const unsigned char> png, std::string_view index, std::string& error);

 private:
  FontAtlas _font;
  std::vector<std::uint8_t> _rgba;
  std::unordered_map<std::string, AtlasSprite> _sprites;
};

}  // namespace kindling
