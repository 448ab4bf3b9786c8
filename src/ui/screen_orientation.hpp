#pragma once
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Canvas;
class RectLayout;

// Lays the screen out for the shape it has: upright, or on its side (a phone turned, a wide
// window), where the world takes one side and the panels the other. It swaps the canvas's
// reference size and the places of the widgets that have a landscape place, and only when the
// screen's shape crosses `minAspect`.
class ScreenOrientation : public Component {
 public:
  struct Place {
    Vec2 anchorMin, anchorMax, pivot, position, size;
  };
  struct Widget {
    RectLayout* rect = nullptr;
    Place upright, landscape;
  };

  Canvas* canvas = nullptr;
  Vec2 uprightReference{1080, 1920};
  Vec2 landscapeReference{1920, 1080};
  float minAspect = 0;  // 0: always upright
  std::vector<Widget> widgets;

  void OnFirstFrame() override { Follow(); }
  void OnFrame() override { Follow(); }

  bool Landscape() const { return _landscape; }
  const char* DescribedName() const override { return "ScreenOrientation"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Follow();
  void Apply(bool landscape);

  bool _landscape = false;
  bool _applied = false;
};

}  // namespace kindling
