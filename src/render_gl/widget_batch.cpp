/*
 * Gathers a frame's labels and widgets into one triangle list and tells whether it differs from
 * the previous frame's. World labels go in first, so the canvases cover them; within a widget the
 * order is shadow, image, text. Both kinds of text share one glyph buffer, which the next layout
 * clears, so each label is drawn right after it is laid out.
 */
#include "render_gl/widget_batch.hpp"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/drop_shadow.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/state_colors.hpp"
#include "platform/widgets/text.hpp"
#include "platform/widgets/widget_walk.hpp"
#include "render_gl/widget_look.hpp"

namespace kindling {

// Both meshes get the room, as they swap roles at each Build.
WidgetBatch::WidgetBatch() {
  _mesh.vertices.reserve(kReservedVertices);
  _before.vertices.reserve(kReservedVertices);
  _glyphs.reserve(1024);
}

// The rim goes in before the fill, which then covers its inner part. A rim thinner than half a
// pixel is left out; otherwise a glyph costs nine quads.
void WidgetBatch::AddOutlinedGlyphs(Color fill, Color outline, float width) {
  if (width >= 0.5f && outline.a > 0) {
    // Eight copies round the circle make an even rim at the sizes labels are drawn.
    static constexpr float kRing[8][2] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                          {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    // The rim fades with the label: outline alpha 0.8 on a fill of 0.5 gives 0.4.
    const Color rim{outline.r, outline.g, outline.b, outline.a * fill.a};
    for (const auto& d : kRing) {
      // A copy, as the other shifts and the fill start from the unshifted glyph.
      for (GlyphQuad g : _glyphs) {
        g.screen.x += d[0] * width;
        g.screen.y += d[1] * width;
        _mesh.AddQuad(g.screen, g.u0, g.v0, g.u1, g.v1, rim);
      }
    }
  }
  _mesh.AddGlyphs(_glyphs, fill);
}

void WidgetBatch::AddWidget(const WidgetAtlas& atlas, SceneObject& object, Rect screen, float unitScale) {
  const WidgetParts::Parts& parts = _parts.Of(object);
  const Image* image = parts.image;
  const Text* text = parts.text;
  if (!image && !text) return;
  const Button* button = _parts.OwningButton(object);
  const StateColors* states = parts.states;
  if (image && image->IsActive()) {
    if (const DropShadow* shadow = parts.shadow; shadow && shadow->IsActive()) {
      // Spread is in canvas units and grows both sides: 4 at scale 2 turns a width of 100 into
      // 116.
      const float grow = shadow->spread * unitScale;
      const Rect around{screen.x - grow + shadow->offset.x * unitScale, screen.y - grow + shadow->offset.y * unitScale,
                        screen.width + 2 * grow, screen.height + 2 * grow};
      Color c = shadow->color;
      // The shadow fades with the image's own colour, not with the button's tint.
      c.a *= image->color.a;
      _mesh.AddSprite(atlas, around, shadow->sprite, c, unitScale, around);
    }
    const AtlasSprite* sprite = image->sprite.empty() ? nullptr : atlas.FindSprite(image->sprite);
    // A sprite without a slice border counts as an icon; a plain box, a nine-slice or a sprite the
    // atlas lacks counts as a face.
    const auto part = sprite && sprite->slicePixels == 0 ? WidgetLook::Part::Icon : WidgetLook::Part::Face;
    _mesh.AddImage(atlas, screen, *image, WidgetLook::Tint(image->color, button, states, part), unitScale);
  }
  if (text && text->IsActive() && !text->text.empty()) {
    const float outline = text->outlineWidth * unitScale;
    const float size = FittedTextSize(atlas.Font(), *text, text->fontSize * unitScale, outline, screen);
    LayoutText(atlas.Font(), text->text, size, screen, text->alignment, _glyphs);
    AddOutlinedGlyphs(WidgetLook::Tint(text->color, button, states, WidgetLook::Part::Text), text->outlineColor, outline);
  }
}

void WidgetBatch::AddWorldTexts(const WidgetAtlas& atlas, SceneManager& scenes, Vec2 screenSize) {
  Camera* camera = Camera::Main(scenes);
  if (!camera) return;
  // On a screen 960 pixels tall a label of size 40 is drawn at 20.
  const float unitScale = screenSize.y / kReferenceHeight;
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActiveOf<Text>([&](const Text& text) {
      // Texts under a canvas are left to the widget walk in Build.
      if (text.text.empty() || _parts.CanvasOf(text.Object())) return;
      const Vec3 at = camera->WorldToScreenPoint(text.GetTransform().Position(), screenSize);
      if (at.z <= 0) return;  // behind the camera
      const float size = text.fontSize * unitScale;
      // Centred on the point; wide enough that a pop-up never wraps.
      const Rect box{at.x - screenSize.x, at.y - size, screenSize.x * 2.0f, size * 2.0f};
      LayoutText(atlas.Font(), text.text, size, box, TextAlignment::Center, _glyphs);
      AddOutlinedGlyphs(text.color, text.outlineColor, text.outlineWidth * unitScale);
    });
  });
}

const UiMesh& WidgetBatch::Build(const WidgetAtlas& atlas, SceneManager& scenes, Vec2 screenSize) {
  // The swap must come before the clearing: it saves the last triangles for the comparison and
  // hands their predecessor's memory to this frame.
  std::swap(_mesh, _before);
  _mesh.Clear();
  AddWorldTexts(atlas, scenes, screenSize);
  ForEachWidget(scenes, screenSize, [&](SceneObject& object, const WidgetPlacement& placement) {
    // A mirrored widget has a negative scale, which would turn font sizes and outlines negative.
    AddWidget(atlas, object, placement.Screen(), std::fabs(placement.scale.y));
  });
  const auto& now = _mesh.vertices;
  const auto& was = _before.vertices;
  // The size test comes first so that memcmp stays within both lists. UiVertex is eight floats
  // without padding, so equal bytes mean equal vertices. `_first` reports a change even when the
  // first list is empty.
  _changed = _first || now.size() != was.size() ||
             (!now.empty() && std::memcmp(now.data(), was.data(), now.size() * sizeof(UiVertex)) != 0);
  _first = false;
  return _mesh;
}

}  // namespace kindling
