/*
 * Runs a frame: gathers the active cameras of the scenes, sorts them by depth, clears the screen,
 * lets the world pass draw once for each camera and the widget pass once on top. Both passes own
 * GPU objects and live in optionals, so they can be dropped with a lost context and made anew. The
 * font and sheet bytes are kept for that rebuild.
 */
#include "render_gl/gl/gl_renderer.hpp"

#include <algorithm>
#include <array>

#include "platform/log/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "render_gl/gl/gl_api.hpp"

namespace kindling {
namespace {
constexpr std::size_t kMaxCameras = 8;
}  // namespace

bool GlRenderer::Init(const std::vector<unsigned char>& fontFile, const std::vector<unsigned char>& sheetPng,
                      std::string_view sheetIndex) {
  _font = fontFile;
  _sheetPng = sheetPng;
  _sheetIndex = std::string(sheetIndex);
  _world.emplace();
  _widgets.emplace();
  // The widget pass is not started when the world pass fails; Render tests _ready before it
  // touches either.
  _ready = _world->Init() && _widgets->Init(_font, _sheetPng, _sheetIndex);
  if (!_ready) Log::Error("renderer: could not start; the screen stays blank");
  return _ready;
}

void GlRenderer::ContextLost() {
  // Deleting objects of a lost context does nothing, so the passes may go now.
  _ready = false;
  _world.reset();
  _widgets.reset();
  Log::Warning("renderer: the GPU context was lost; drawing stops until it is back");
}

bool GlRenderer::ContextRestored() {
  // Init writes its arguments into these same members, so they are moved to locals first. It
  // stores them before anything can fail, which leaves the data in place for another try.
  const std::vector<unsigned char> font = std::move(_font), sheet = std::move(_sheetPng);
  const std::string index = std::move(_sheetIndex);
  const bool ok = Init(font, sheet, index);
  if (ok) Log::Info("renderer: the GPU context is back and drawing again");
  return ok;
}

void GlRenderer::Render(SceneManager& scenes, Vec2 framebufferSize) {
  glViewport(0, 0, static_cast<GLsizei>(framebufferSize.x), static_cast<GLsizei>(framebufferSize.y));
  std::array<const Camera*, kMaxCameras> cameras{};
  std::size_t count = 0;
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActiveOf<Camera>([&](const Camera& camera) {
      // Cameras past the eighth are dropped in scene order, before sorting, whatever their depth.
      if (count < kMaxCameras) cameras[count++] = &camera;
    });
  });
  // Stable, so cameras of equal depth keep their scene order and do not swap between frames.
  std::stable_sort(cameras.begin(), cameras.begin() + static_cast<std::ptrdiff_t>(count),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // The lowest camera clears the screen; the ones above draw over its picture.
  const Color clear = count > 0 ? cameras[0]->clearColor : Color{0.08f, 0.08f, 0.1f, 1};
  // glClear leaves the depth buffer alone while depth writes are off.
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear above still happens; after a lost context the passes are empty and must not be used.
  if (!_ready) return;
  for (std::size_t i = 0; i < count; ++i) {
    // Depth only: a higher camera's picture covers the lower one's however near that was, and
    // colour stays where it draws nothing.
    if (i > 0) glClear(GL_DEPTH_BUFFER_BIT);
    _world->Draw(scenes, *cameras[i], framebufferSize);
  }
  _widgets->Draw(scenes, framebufferSize);
}

}  // namespace kindling
