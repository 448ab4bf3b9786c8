#pragma once
#include "production/reload_box_base.hpp"

namespace kindling {

// The rocket levels' box: rockets shrink away as they are taken; the emptied box refills itself
// shortly after with the next free slots' shapes, each popping up.
class ReloadRocketBox : public ReloadBoxBase {
 public:
  static constexpr float kRefillDelay = 0.2f;
  static constexpr float kPopSeconds = 0.5f;

  void HideStick() override;
  void ShowStick() override;
};

}  // namespace kindling
