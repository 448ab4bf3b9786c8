#include "render_gl/gl/gl_widget_pass.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"
#include "platform/widgets/widget_walk.hpp"
#include "render_gl/gl/gl_shaders.hpp"
#include "render_gl/widget_look.hpp"

namespace kindling {
namespace {
constexpr GLsizei kStride = sizeof(UiVertex);
// World labels are authored for the reference screen height.
constexpr float kReferenceHeight = 1920.0f;
constexpr float kPanelCornerUnits = 28.0f;
}  // namespace

bool GlWidgetPass::Init(const std::vector<unsigned char>& fontFile) {
  _atlas.Build(fontFile);
  if (!_program.Build("widgets", shaders::kUiVertex, shaders::kUiFragment, {"aPosition", "aUv", "aColor"})) return false;
  _screen = _program.Uniform("uScreen");
  _sampler = _program.Uniform("uAtlas");
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, FontAtlas::kSize, FontAtlas::kSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               _atlas.Pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenBuffers(1, &_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxVertices * sizeof(UiVertex)), nullptr, GL_DYNAMIC_DRAW);
  _mesh.vertices.reserve(kMaxVertices);
  _glyphs.reserve(1024);
  return true;
}

void GlWidgetPass::AddWidget(SceneObject& object, Rect screen, float unitScale) {
  const auto* image = object.GetComponent<Image>();
  const auto* text = object.GetComponent<Text>();
  if (!image && !text) return;
  const Button* button = WidgetLook::OwningButton(object);
  if (image && image->IsActive()) {
    _mesh.AddImage(_atlas, screen, *image, WidgetLook::Tint(image->color, button), kPanelCornerUnits * unitScale);
  }
  if (text && text->IsActive() && !text->text.empty()) {
    LayoutText(_atlas, text->text, text->fontSize * unitScale, screen, text->alignment, _glyphs);
    _mesh.AddGlyphs(_glyphs, WidgetLook::Tint(text->color, button));
  }
}

void GlWidgetPass::AddWorldTexts(SceneManager& scenes, Vec2 screenSize) {
  Camera* camera = Camera::Main(scenes);
  if (!camera) return;
  const float unitScale = screenSize.y / kReferenceHeight;
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActive([&](Component& c) {
      const auto* text = dynamic_cast<const Text*>(&c);
      if (!text || text->text.empty() || Canvas::Of(text->Object())) return;
      const Vec3 at = camera->WorldToScreenPoint(text->GetTransform().Position(), screenSize);
      if (at.z <= 0) return;
      const float size = text->fontSize * unitScale;
      // Centred on the point; wide enough that a pop-up never wraps.
      const Rect box{at.x - screenSize.x, at.y - size, screenSize.x * 2.0f, size * 2.0f};
      LayoutText(_atlas, text->text, size, box, TextAlignment::Center, _glyphs);
      _mesh.AddGlyphs(_glyphs, text->color);
    });
  });
}

void GlWidgetPass::Draw(SceneManager& scenes, Vec2 screenSize) {
  _mesh.Clear();
  AddWorldTexts(scenes, screenSize);
  ForEachWidget(scenes, screenSize, [&](SceneObject& object, const WidgetPlacement& placement) {
    AddWidget(object, placement.Screen(), std::fabs(placement.scale.y));
  });
  if (_mesh.vertices.empty()) return;
  const std::size_t count = std::min(_mesh.vertices.size(), kMaxVertices);
  _program.Use();
  glUniform2f(_screen, screenSize.x, screenSize.y);
  glUniform1i(_sampler, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(UiVertex)), _mesh.vertices.data());
  for (GLuint slot = 0; slot < 3; ++slot) glEnableVertexAttribArray(slot);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(UiVertex, r)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  for (GLuint slot = 0; slot < 3; ++slot) glDisableVertexAttribArray(slot);
  glDisable(GL_BLEND);
}

}  // namespace kindling
