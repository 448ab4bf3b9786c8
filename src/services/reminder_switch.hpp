#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class Image;
class Text;

// The settings panel's reminders switch: pressing it turns reminders off, or on (in the
// browser this is when it asks for permission to notify, never before). It shows what the
// player will get, so a permission refused in the browser shows OFF.
class ReminderSwitch : public Component {
 public:
  Button* button = nullptr;
  Image* face = nullptr;
  Text* caption = nullptr;
  Color onColour{0.30f, 0.62f, 0.25f, 1.0f};
  Color offColour{0.45f, 0.42f, 0.40f, 1.0f};

  void OnCreated() override;
  // The browser answers the permission question later: the look follows while the panel is up.
  void OnLateFrame() override;

 private:
  int _shown = -1;
};

}  // namespace kindling
