#pragma once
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

 private:
  GlWorldPass _world;
  GlWidgetPass _widgets;
  bool _ready = false;
};

}  // namespace kindling
