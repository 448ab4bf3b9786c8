/*
 * Finds the rectangle of a named thing in pixels from the top left. The registered
 * NamedWorldBounds is asked first, so a name it knows hides a scene object of the same name. After
 * it come widgets, placed by the layout, and then meshes, projected through the main camera. A
 * failure comes back as a text in `error`.
 */
#include "platform/app/screen_locate.hpp"

#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/rect_layout.hpp"

namespace kindling {
namespace {
// The top edge becomes the origin, hence the height in the sum: on a screen 600 high, y 100 with
// height 50 turns into 450.
Rect TopLeft(const Rect& r, Vec2 screenSize) { return {r.x, screenSize.y - r.y - r.height, r.width, r.height}; }

// An object that is on wins over a switched-off one of the same name.
SceneObject* FindByName(SceneManager& scenes, std::string_view name) {
  SceneObject* on = nullptr;
  SceneObject* any = nullptr;
  scenes.ForEachScene([&](Scene& scene) {
    if (!on) on = scene.Find(name);
    if (!any) any = scene.Find(name, true);
  });
  return on ? on : any;
}

Located Project(SceneManager& scenes, const Bounds3& box, std::string_view name, Vec2 screenSize) {
  const Camera* camera = Camera::Main(scenes);
  if (!camera) return {{}, "no camera shows " + std::string(name)};
  const Rect r = ScreenRectOf(box, *camera, screenSize);
  // A box seen edge-on may be flat in one direction and still count, so both sizes must be gone to
  // fail.
  if (r.width <= 0 && r.height <= 0) return {{}, std::string(name) + " is behind the camera"};
  return {TopLeft(r, screenSize), {}};
}
}  // namespace

Located LocateOnScreen(SceneManager& scenes, std::string_view name, Vec2 screenSize) {
  if (const NamedWorldBounds* named = NamedWorldBounds::Current) {
    if (const Bounds3 box = named->WorldBoundsNamed(name); !box.Empty()) return Project(scenes, box, name, screenSize);
  }
  SceneObject* object = FindByName(scenes, name);
  if (!object) return {{}, "nothing named " + std::string(name)};
  if (Canvas::Of(*object)) return {TopLeft(RectLayout::Place(*object, screenSize).Screen(), screenSize), {}};
  const Bounds3 box = WorldBoundsOf(*object, true);
  if (box.Empty()) return {{}, std::string(name) + " has no mesh to locate"};
  return Project(scenes, box, name, screenSize);
}

}  // namespace kindling
