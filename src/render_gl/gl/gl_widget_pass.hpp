#pragma once
#include <vector>

#include "platform/math/vec.hpp"
#include "render_gl/font_atlas.hpp"
#include "render_gl/gl/gl_api.hpp"
#include "render_gl/gl/gl_program.hpp"
#include "render_gl/text_layout.hpp"
#include "render_gl/ui_mesh.hpp"

namespace kindling {

class SceneManager;
class SceneObject;

// Draws the screen widgets over the world: labels that float in the world (pop-ups) first,
// then every canvas back to front, all in one batch from the atlas.
class GlWidgetPass {
 public:
  static constexpr std::size_t kMaxVertices = 60000;

  // The font file's bytes; an empty or broken font leaves texts undrawn.
  bool Init(const std::vector<unsigned char>& fontFile);
  void Draw(SceneManager& scenes, Vec2 screenSize);

  const FontAtlas& Atlas() const { return _atlas; }

 private:
  void AddWidget(SceneObject& object, Rect screen, float unitScale);
  void AddWorldTexts(SceneManager& scenes, Vec2 screenSize);

  FontAtlas _atlas;
  GlProgram _program;
  GLint _screen = -1;
  GLint _sampler = -1;
  GLuint _texture = 0;
  GLuint _buffer = 0;
  UiMesh _mesh;
  std::vector<GlyphQuad> _glyphs;
};

}  // namespace kindling
