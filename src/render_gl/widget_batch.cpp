#include "render_gl/widget_batch.hpp"

#include <cmath>

#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"
#include "platform/widgets/widget_walk.hpp"
#include "render_gl/widget_look.hpp"

namespace kindling {

WidgetBatch::WidgetBatch() {
  _mesh.vertices.reserve(kReservedVertices);
  _glyphs.reserve(1024);
}

void WidgetBatch::AddWidget(const FontAtlas& atlas, SceneObject& object, Rect screen, float unitScale) {
  const auto* image = object.GetComponent<Image>();
  const auto* text = object.GetComponent<Text>();
  if (!image && !text) return;
  const Button* button = WidgetLook::OwningButton(object);
  if (image && image->IsActive()) {
    _mesh.AddImage(atlas, screen, *image, WidgetLook::Tint(image->color, button), kPanelCornerUnits * unitScale);
  }
  if (text && text->IsActive() && !text->text.empty()) {
    LayoutText(atlas, text->text, text->fontSize * unitScale, screen, text->alignment, _glyphs);
    _mesh.AddGlyphs(_glyphs, WidgetLook::Tint(text->color, button));
  }
}

void WidgetBatch::AddWorldTexts(const FontAtlas& atlas, SceneManager& scenes, Vec2 screenSize) {
  Camera* camera = Camera::Main(scenes);
  if (!camera) return;
  const float unitScale = screenSize.y / kReferenceHeight;
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActive([&](Component& c) {
      const auto* text = dynamic_cast<const Text*>(&c);
      if (!text || text->text.empty() || Canvas::Of(text->Object())) return;
      const Vec3 at = camera->WorldToScreenPoint(text->GetTransform().Position(), screenSize);
      if (at.z <= 0) return;  // behind the camera
      const float size = text->fontSize * unitScale;
      // Centred on the point; wide enough that a pop-up never wraps.
      const Rect box{at.x - screenSize.x, at.y - size, screenSize.x * 2.0f, size * 2.0f};
      LayoutText(atlas, text->text, size, box, TextAlignment::Center, _glyphs);
      _mesh.AddGlyphs(_glyphs, text->color);
    });
  });
}

const UiMesh& WidgetBatch::Build(const FontAtlas& atlas, SceneManager& scenes, Vec2 screenSize) {
  _mesh.Clear();
  AddWorldTexts(atlas, scenes, screenSize);
  ForEachWidget(scenes, screenSize, [&](SceneObject& object, const WidgetPlacement& placement) {
    AddWidget(atlas, object, placement.Screen(), std::fabs(placement.scale.y));
  });
  return _mesh;
}

}  // namespace kindling
