/*
 * Turns button presses into reminder toggles and keeps the button's colour and caption in step
 * with what NotificationScript reports.
 */
#include "services/reminder_switch.hpp"

#include "platform/widgets/button.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"
#include "services/notification_script.hpp"

namespace kindling {

void ReminderSwitch::OnCreated() {
  if (button) button->AddListener([] { NotificationScript::ToggleReminders(); });
}

void ReminderSwitch::OnLateFrame() {
  const int on = NotificationScript::RemindersShown() ? 1 : 0;
  // Widgets are touched only on a change; _shown starts at -1, which matches neither 0 nor 1, so
  // the first pass writes the look.
  if (on == _shown) return;
  _shown = on;
  if (face) face->color = on ? onColour : offColour;
  if (caption) caption->text = on ? "ON" : "OFF";
}

}  // namespace kindling
