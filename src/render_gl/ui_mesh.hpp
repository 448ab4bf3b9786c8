#pragma once
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect.hpp"
#include "render_gl/font_atlas.hpp"
#include "render_gl/text_layout.hpp"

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
  std::vector<UiVertex> vertices;

  void Clear() { vertices.clear(); }
  // A rectangle with atlas coordinates (v0 at the top edge); `clip` cuts it, moving its
  // atlas coordinates with it.
  void AddQuad(Rect screen, float u0, float v0, float u1, float v1, Color color, const Rect* clip = nullptr);
  void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 uv, Color color);
  // A plain box (no sprite) or the rounded panel (any sprite), showing its fill share.
  void AddImage(const FontAtlas& atlas, Rect screen, const Image& image, Color color, float cornerPixels);
  void AddGlyphs(const std::vector<GlyphQuad>& glyphs, Color color);
};

// The part of `r` a horizontal or vertical fill shows.
Rect FillRect(Rect r, FillMethod method, int origin, float amount);

// The corner of a radial fill's sweep on the rectangle's edge at `degrees` (0 = right,
// counter-clockwise), as seen from its centre.
Vec2 RadialEdgePoint(Rect r, float degrees);

}  // namespace kindling
