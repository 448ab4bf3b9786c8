#pragma once
#include <vector>

#include "platform/math/vec.hpp"
#include <string_view>

#include "render_gl/widget_atlas.hpp"
#include "render_gl/gl/gl_api.hpp"
#include "render_gl/gl/gl_program.hpp"
#include "render_gl/widget_batch.hpp"

namespace kindling {

class SceneManager;

// Draws the screen widgets over the world in one batch from the atlas texture; the batch and
// the screen size go to GL only when they changed.
class GlWidgetPass {
 public:
  static constexpr std::size_t kMaxVertices = WidgetBatch::kReservedVertices;

  // The font file's and the art sheet's bytes and the sheet's index; an empty or broken font
  // leaves texts undrawn, a missing sheet draws sprites as plain rounded panels.
  bool Init(const std::vector<unsigned char>& fontFile, const std::vector<unsigned char>& sheetPng = {},
            std::string_view sheetIndex = {});
  void Draw(SceneManager& scenes, Vec2 screenSize);

 private:
  WidgetAtlas _atlas;
  WidgetBatch _batch;
  GlProgram _program;
  GLint _screen = -1;
  Vec2 _sentScreen{-1, -1};  // what uScreen holds
  GLuint _texture = 0;
  GLuint _buffer = 0;
};

}  // namespace kindling
