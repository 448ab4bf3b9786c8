#pragma once
#include <span>
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/widgets/canvas.hpp"

namespace kindling {

class RectLayout;
class SceneObject;

// Says whether the placement of some widgets may have moved since it last looked, by comparing
// what placing them reads (each one's and its parents' layout fields, local position and scale,
// on flags, their canvas and the screen) without placing them. A look costs a few field
// compares a widget, where a placement costs a type test of every component up the chain. A
// chain's layouts and canvas are looked up when it is first read, as widgets get theirs when
// they are built.
class PlacementWatch {
 public:
  struct Watched {
    const SceneObject* object = nullptr;
    // False for a widget measured at a scale of its own choosing (a pulsing button counted at
    // its largest): then only whether its own scale is above zero counts.
    bool ownScale = true;
    bool operator==(const Watched&) const = default;
  };
  // True when anything the placement or the shown state of `objects` depends on differs from
  // the last call (and on the first).
  bool Changed(std::span<const Watched> objects, Vec2 screenSize);

 private:
  // One object on a watched chain: where its inputs are and what they held.
  struct Node {
    const SceneObject* object = nullptr;
    const SceneObject* parent = nullptr;
    const RectLayout* layout = nullptr;
    const Canvas* canvas = nullptr;
    bool ownScale = true;
    bool on = false, destroyed = false;
    Vec3 position, scale;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta;
    Vec2 referenceSize;
    CanvasScale scaleMode = CanvasScale::Fit;
    float matchWidthOrHeight = 0;

    bool operator==(const Node&) const = default;
  };
  static Node Read(const SceneObject& object, bool ownScale, const RectLayout* layout, const Canvas* canvas);

  Vec2 _screen{-1, -1};
  std::vector<Watched> _objects;
  std::vector<Node> _nodes;
};

}  // namespace kindling
