#pragma once
#include <string_view>

namespace kindling {

// A component that wants the events of its object's animation clips ("PlaceFoot1"...)
// inherits this next to Component.
class AnimationEventListener {
 public:
  virtual ~AnimationEventListener() = default;
  virtual void OnAnimationEvent(std::string_view name) = 0;
};

}  // namespace kindling
