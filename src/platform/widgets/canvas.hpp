#pragma once
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

enum class CanvasScale {
  Fit,                 // the whole reference size stays on screen
  MatchWidthOrHeight,  // blend between fitting the width (0) and the height (1)
};

// The root of a tree of widgets. Its widgets are laid out in canvas units on a screen of
// `referenceSize`, scaled to the real screen. Switching the component off hides every widget
// under it and makes its buttons deaf, while their objects stay on.
class Canvas final : public Component {
 public:
  Canvas();
  ~Canvas() override;

  Vec2 referenceSize{1080.0f, 1920.0f};
  CanvasScale scaleMode = CanvasScale::Fit;
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;  // higher draws on top

  // Screen pixels per canvas unit.
  float ScaleFactor(Vec2 screenSize) const;

  // The nearest canvas on the object's parent chain, itself included; null when none.
  static Canvas* Of(const SceneObject& object);
  // False when a canvas on the object's parent chain (its own included) is switched off.
  static bool LetsShow(const SceneObject& object);
  // Every canvas alive, in the order they were made.
  static const std::vector<Canvas*>& All();
};

}  // namespace kindling
