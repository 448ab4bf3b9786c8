/*
 * Keeps a value inside its range; drags and range changes both go through SetValue, so they notify
 * the listeners too.
 */
#include "platform/widgets/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/rect_layout.hpp"

namespace kindling {

float Slider::Constrain(float value) const {
  // std::clamp would let a NaN through, so it is replaced first.
  if (std::isnan(value)) value = _min;
  if (wholeNumbers) value = std::round(value);
  return std::clamp(value, _min, _max);
}

void Slider::SetRange(float min, float max) {
  _min = min;
  _max = max < min ? min : max;
  SetValue(_value);
}

void Slider::SetValueWithoutNotify(float value) { _value = Constrain(value); }

void Slider::SetValue(float value) {
  const float next = Constrain(value);
  if (next == _value) return;
  _value = next;
  // A copy is walked because a listener may add or clear listeners.
  const std::vector<std::function<void(float)>> listeners = _listeners;
  for (const auto& listener : listeners) {
    if (listener) listener(_value);
  }
}

void Slider::DragTo(Vec2 screenPoint, Vec2 screenSize) {
  if (!interactable || !IsActive() || !Canvas::LetsShow(Object())) return;
  const Rect r = RectLayout::Place(Object(), screenSize).Screen();
  if (r.width <= 0) return;
  // With r.x 200 and width 400, a touch at x 300 gives 0.25, which is 2.5 on a range of 0 to 10.
  SetNormalizedValue(std::clamp((screenPoint.x - r.x) / r.width, 0.0f, 1.0f));
}

}  // namespace kindling
