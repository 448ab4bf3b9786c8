#pragma once
#include <string>
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect.hpp"
#include "render_gl/text_layout.hpp"
#include "render_gl/widget_atlas.hpp"

namespace kindling {

struct UiVertex {
  float x = 0, y = 0;  // screen pixels, y up
  float u = 0, v = 0;
  float r = 1, g = 1, b = 1, a = 1;
};

// The widget pass as plain triangles, back to front, all from the one atlas texture.
// Cleared each frame; keeps its capacity.
class UiMesh {
 public:
  // The corner of the rounded panel drawn for a sprite the art lacks, in canvas units.
  static constexpr float kPanelCornerUnits = 28.0f;

  std::vector<UiVertex> vertices;

  void Clear() { vertices.clear(); }
  // A rectangle with atlas coordinates (v0 at the top edge); `clip` cuts it, moving its
  // atlas coordinates with it.
  void AddQuad(Rect screen, float u0, float v0, float u1, float v1, Color color, const Rect* clip = nullptr);
  void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 uv, Color color);
  // A plain box (no sprite), the art's sprite (a nine-slice one keeps its border at one canvas
  // unit a sheet pixel) or, for a sprite the art lacks, the rounded panel; showing its fill
  // share. `unitScale` is screen pixels per canvas unit.
  void AddImage(const WidgetAtlas& atlas, Rect screen, const Image& image, Color color, float unitScale);
  // The same for a bare sprite name, showing only the part of `screen` inside `shown`.
  void AddSprite(const WidgetAtlas& atlas, Rect screen, const std::string& sprite, Color color, float unitScale,
                 Rect shown);
  void AddGlyphs(const std::vector<GlyphQuad>& glyphs, Color color);
};

// The part of `r` a horizontal or vertical fill shows.
Rect FillRect(Rect r, FillMethod method, int origin, float amount);

// The corner of a radial fill's sweep on the rectangle's edge at `degrees` (0 = right,
// counter-clockwise), as seen from its centre.
Vec2 RadialEdgePoint(Rect r, float degrees);

}  // namespace kindling
