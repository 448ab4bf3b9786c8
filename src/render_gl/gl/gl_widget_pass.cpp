/*
 * Draws the widgets of all scenes as one triangle list from a single atlas texture. Init builds
 * the atlas and shader and reserves a vertex buffer of fixed size; it needs a current GL context
 * and must succeed before Draw. Each Draw has the batch build its mesh, uploads the vertices only
 * when they changed, and issues one draw call.
 */
#include "render_gl/gl/gl_widget_pass.hpp"

#include <algorithm>

#include "platform/scene/scene_manager.hpp"
#include "render_gl/gl/gl_shaders.hpp"

namespace kindling {
namespace {
constexpr GLsizei kStride = sizeof(UiVertex);
}  // namespace

bool GlWidgetPass::Init(const std::vector<unsigned char>& fontFile, const std::vector<unsigned char>& sheetPng,
                        std::string_view sheetIndex) {
  _atlas.Build(fontFile, sheetPng, sheetIndex);
  if (!_program.Build("widgets", shaders::kUiVertex, shaders::kUiFragment, {"aPosition", "aUv", "aColor"})) return false;
  _screen = _program.Uniform("uScreen");
  // glUniform calls write to the program in use, so it has to be bound before the sampler is set.
  _program.Use();
  glUniform1i(_program.Uniform("uAtlas"), 0);  // the one texture unit
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, WidgetAtlas::kSize, WidgetAtlas::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               _atlas.Rgba().data());
  // Works from the level uploaded just above, and the mipmapped minifying filter below needs the
  // full chain to sample from.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenBuffers(1, &_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  // Storage only, with no data yet; Draw overwrites it from the start and may not go past this
  // size.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxVertices * sizeof(UiVertex)), nullptr, GL_DYNAMIC_DRAW);
  return true;
}

void GlWidgetPass::Draw(SceneManager& scenes, Vec2 screenSize) {
  const UiMesh& mesh = _batch.Build(_atlas, scenes, screenSize);
  if (mesh.vertices.empty()) return;
  // Vertices beyond the reserved buffer are dropped, and the upload and the draw use the same
  // limit.
  const std::size_t count = std::min(mesh.vertices.size(), kMaxVertices);
  _program.Use();
  // A program keeps its uniform values between frames, so the size is sent again only after a
  // resize.
  if (screenSize.x != _sentScreen.x || screenSize.y != _sentScreen.y) {
    glUniform2f(_screen, screenSize.x, screenSize.y);
    _sentScreen = screenSize;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _texture);
  // Widgets cover whatever is already drawn, in list order. Depth testing is still off on return,
  // so a pass that needs it must enable it.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  // The buffer still holds the frame before's triangles when they are the same.
  if (_batch.Changed()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(UiVertex)), mesh.vertices.data());
  }
  for (GLuint slot = 0; slot < 3; ++slot) glEnableVertexAttribArray(slot);
  // With a buffer bound, the last argument is a byte offset into it, not an address. Slots 0 to 2
  // follow the attribute order given in Init.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(UiVertex, r)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  // Enabled arrays are context-wide state, so they are switched off again rather than left on for
  // the next draw.
  for (GLuint slot = 0; slot < 3; ++slot) glDisableVertexAttribArray(slot);
  glDisable(GL_BLEND);
}

}  // namespace kindling
