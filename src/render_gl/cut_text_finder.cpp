/*
 * Lists active, non-empty texts whose glyphs stick out of their widget's box at the given screen
 * size. Each text is fitted and laid out, and its glyph quads are tested against the box on
 * screen; the first one outside adds a single "name: text" entry.
 */
#include "render_gl/cut_text_finder.hpp"

#include <cmath>

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "platform/widgets/widget_walk.hpp"
#include "render_gl/font_atlas.hpp"
#include "render_gl/text_layout.hpp"

namespace kindling {
namespace {
// Antialiased edges and rounding may touch the box's border without anyone seeing a cut.
constexpr float kSlackPixels = 1.5f;

// A box starting at x 10 and 100 wide accepts glyphs between 8.5 and 111.5.
bool Inside(const Rect& glyph, const Rect& box) {
  return glyph.x >= box.x - kSlackPixels && glyph.y >= box.y - kSlackPixels &&
         glyph.x + glyph.width <= box.x + box.width + kSlackPixels && glyph.y + glyph.height <= box.y + box.height + kSlackPixels;
}
}  // namespace

std::vector<std::string> FindCutTexts(const FontAtlas& font, SceneManager& scenes, Vec2 screenSize) {
  std::vector<std::string> cut;
  std::vector<GlyphQuad> glyphs;
  ForEachWidget(scenes, screenSize, [&](SceneObject& object, const WidgetPlacement& placement) {
    const auto* text = object.GetComponent<Text>();
    if (!text || !text->IsActive() || text->text.empty()) return;
    const Rect box = placement.Screen();
    // The absolute value keeps the font size positive when a widget is mirrored by a negative
    // scale.
    const float scale = std::fabs(placement.scale.y);
    const float size = FittedTextSize(font, *text, text->fontSize * scale, text->outlineWidth * scale, box);
    LayoutText(font, text->text, size, box, text->alignment, glyphs);
    for (const GlyphQuad& g : glyphs) {
      if (Inside(g.screen, box)) continue;
      cut.push_back(object.name + ": " + text->text);
      // Leaves just the lambda: the text is listed once and the walk goes on with the next widget.
      return;
    }
  });
  return cut;
}

}  // namespace kindling
