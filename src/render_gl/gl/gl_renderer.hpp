#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec.hpp"
#include "render_gl/gl/gl_widget_pass.hpp"
#include "render_gl/gl/gl_world_pass.hpp"

namespace kindling {

class SceneManager;

// Draws the running scenes with the current GLES2 / WebGL context: every camera by depth
// (meshes, lights, particles), then the widgets. Reads components only; never changes the
// game. Needs the context current for Init and Render.
class GlRenderer {
 public:
  // False when the shaders do not build; the reason is logged.
  // The font and the interface art (the sheet's PNG and its JSON index; either may be empty).
  bool Init(const std::vector<unsigned char>& fontFile, const std::vector<unsigned char>& sheetPng = {},
            std::string_view sheetIndex = {});
  // `framebufferSize` in pixels; it is the screen the cameras and widgets lay out on.
  void Render(SceneManager& scenes, Vec2 framebufferSize);

  // The context and every GPU object in it are gone (a browser's WebGL context loss): drop
  // them and draw nothing until the context is back.
  void ContextLost();
  // The context is back, empty: build the shaders, meshes and atlas again. False as Init.
  bool ContextRestored();
  bool Ready() const { return _ready; }

 private:
  std::optional<GlWorldPass> _world;
  std::optional<GlWidgetPass> _widgets;
  // Kept to build the atlas again after a lost context.
  std::vector<unsigned char> _font;
  std::vector<unsigned char> _sheetPng;
  std::string _sheetIndex;
  bool _ready = false;
};

}  // namespace kindling
