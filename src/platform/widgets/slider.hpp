#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// A value between a minimum and a maximum, set by dragging along its rectangle's width.
class Slider : public Component {
 public:
  Slider() = default;
  Slider(float min, float max, float initial) : _min(min), _max(max < min ? min : max) { SetValueWithoutNotify(initial); }

  bool interactable = true;
  bool wholeNumbers = false;

  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  // A maximum below the minimum is raised to it; the value is kept inside.
  void SetRange(float min, float max);

  float Value() const { return _value; }
  // Clamped (and rounded with wholeNumbers); the listeners hear of a change only.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at the minimum, 1 at the maximum.
  float NormalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }
  void SetNormalizedValue(float share) { SetValue(_min + (_max - _min) * share); }
  // A drag to this screen point: the value of that share of the slider's width. Ignored
  // unless interactable and on.
  void DragTo(Vec2 screenPoint, Vec2 screenSize);

  void AddListener(std::function<void(float)> listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }
  std::size_t ListenerCount() const { return _listeners.size(); }

 private:
  float Constrain(float value) const;

  float _min = 0.0f;
  float _max = 1.0f;
  float _value = 0.0f;
  std::vector<std::function<void(float)>> _listeners;
};

}  // namespace kindling
