#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// Pops its object up from a little oversize when it starts.
class StickPopUpAnimation : public Component {
 public:
  static constexpr float kStartScale = 1.4f;
  static constexpr float kSeconds = 0.5f;

  void OnFirstFrame() override;
};

}  // namespace kindling
