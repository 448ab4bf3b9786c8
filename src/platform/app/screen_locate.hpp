#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/vec.hpp"
#include "platform/render/mesh_bounds.hpp"
#include "platform/widgets/rect.hpp"

namespace kindling {

class SceneManager;

// Things on screen that are no single scene object (the picture being built): a game part
// that can measure them registers itself here while it lives.
class NamedWorldBounds {
 public:
  static inline const NamedWorldBounds* Current = nullptr;
  // Empty when the name is not one it knows.
  virtual Bounds3 WorldBoundsNamed(std::string_view name) const = 0;

 protected:
  ~NamedWorldBounds() = default;
};

struct Located {
  Rect box;  // top-left pixels of the screen, y down
  std::string error;  // set when there is nothing to show
};

// Where `name` is on a screen of `screenSize` pixels: a widget's rectangle, or the projection
// of an object's meshes (its children's included) through the main camera, or a name the
// NamedWorldBounds knows.
Located LocateOnScreen(SceneManager& scenes, std::string_view name, Vec2 screenSize);

}  // namespace kindling
