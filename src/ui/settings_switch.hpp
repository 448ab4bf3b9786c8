#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class Image;
class Text;

// A settings row's on/off switch: its button, a face coloured on or off and an ON/OFF caption.
// What the state is and what a press changes is the row's own.
class SettingsSwitch : public Component {
 public:
  Button* button = nullptr;
  Image* face = nullptr;
  Text* caption = nullptr;
  Color onColour{0.30f, 0.62f, 0.25f, 1.0f};
  Color offColour{0.45f, 0.42f, 0.40f, 1.0f};

  void OnCreated() override;
  void OnSwitchedOn() override { Show(); }
  // What a press does: the row's change, then the look.
  void Toggle();

 protected:
  virtual bool IsOn() const = 0;
  virtual void Flip() = 0;
  void Show();

 private:
  bool _wired = false;
};

}  // namespace kindling
