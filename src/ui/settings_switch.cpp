/*
 * Wires the button to Toggle, which changes the state through Flip and then redraws caption and
 * face from IsOn.
 */
#include "ui/settings_switch.hpp"

#include "platform/widgets/button.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {

void SettingsSwitch::OnCreated() {
  // A second listener would make one press flip twice.
  if (_wired || !button) return;
  _wired = true;
  button->AddListener([this] { Toggle(); });
}

void SettingsSwitch::Toggle() {
  Flip();
  Show();
}

void SettingsSwitch::Show() {
  const bool on = IsOn();
  if (caption) caption->text = on ? "ON" : "OFF";
  if (face) face->color = on ? onColour : offColour;
}

}  // namespace kindling
