#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// A buy button of the shop's boosters.
class ButtonCalls : public Component {
 public:
  enum class Call { Well = 0, Booster = 1 };

  // Click sound, then for a booster button the purchase of shop booster `index`.
  void ButtonClick(int index);

  Call call = Call::Booster;
};

}  // namespace kindling
