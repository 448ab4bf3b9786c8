/*
 * Compares the icon's sprite with onSprite each late frame and changes colour and caption only
 * when the answer differs.
 */
#include "ui/switch_look.hpp"

#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {

void SwitchLook::OnLateFrame() {
  if (!image) return;
  const int on = image->sprite == onSprite ? 1 : 0;
  if (on == _shown) return;
  _shown = on;
  (face ? face : image)->color = on ? onColour : offColour;
  if (caption) caption->text = on ? "ON" : "OFF";
}

}  // namespace kindling
