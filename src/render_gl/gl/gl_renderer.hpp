#pragma once
#include <optional>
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
  bool Init(const std::vector<unsigned char>& fontFile);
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
  std::vector<unsigned char> _font;
  bool _ready = false;
};

}  // namespace kindling
