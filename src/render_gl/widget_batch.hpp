#pragma once
#include <vector>

#include "platform/math/vec.hpp"
#include "render_gl/text_layout.hpp"
#include "render_gl/ui_mesh.hpp"
#include "render_gl/widget_atlas.hpp"
#include "render_gl/widget_parts.hpp"

namespace kindling {

class SceneManager;
class SceneObject;

// The widget pass's triangles for one frame: labels floating in the world (pop-ups) first,
// then every canvas back to front, tinted by the buttons they belong to. The last frame's
// triangles are kept beside, so a pass sends them to GL only when they changed. After the
// first frames it builds without allocating.
class WidgetBatch {
 public:
  static constexpr std::size_t kReservedVertices = 60000;
  // World labels are authored for a screen this tall.
  static constexpr float kReferenceHeight = 1920.0f;

  WidgetBatch();
  const UiMesh& Build(const WidgetAtlas& atlas, SceneManager& scenes, Vec2 screenSize);
  // The last Build's triangles differ from the ones before (true after the first).
  bool Changed() const { return _changed; }

 private:
  void AddWidget(const WidgetAtlas& atlas, SceneObject& object, Rect screen, float unitScale);
  void AddWorldTexts(const WidgetAtlas& atlas, SceneManager& scenes, Vec2 screenSize);
  // The laid-out glyphs, first as a rim in `outline` (copies shifted round a circle of
  // `width` pixels), then in `fill`.
  void AddOutlinedGlyphs(Color fill, Color outline, float width);

  UiMesh _mesh;
  UiMesh _before;  // the frame before's
  bool _changed = true;
  bool _first = true;
  std::vector<GlyphQuad> _glyphs;
  WidgetParts _parts;
};

}  // namespace kindling
