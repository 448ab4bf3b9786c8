#pragma once
#include <string>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Image;
class Text;

// Shows an on/off switch by the colour of its face and an ON/OFF caption as well as by its
// icon, so the state reads at a glance. Follows the icon's sprite, which the switch's own
// script sets.
class SwitchLook : public Component {
 public:
  Image* image = nullptr;  // the icon the settings script switches
  Image* face = nullptr;   // coloured on or off; the icon itself when null
  Text* caption = nullptr;
  std::string onSprite;
  Color onColour{0.30f, 0.62f, 0.25f, 1.0f};
  Color offColour{0.45f, 0.42f, 0.40f, 1.0f};

  void OnLateFrame() override;

 private:
  int _shown = -1;  // -1 until first shown, then 0 off, 1 on
};

}  // namespace kindling
