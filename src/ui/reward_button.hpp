#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class Button;

// A watch-an-advertisement offer. The screen only asks whether an advertisement is ready for
// it; the advertising manager sets rvLoaded, and until advertising runs nothing ever is.
class RewardButton : public Component {
 public:
  Button* myButton = nullptr;
  bool rvLoaded = false;
};

}  // namespace kindling
