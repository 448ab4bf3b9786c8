#include "bonus/button_script.hpp"

#include "bonus/in_game_booster.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/image.hpp"

namespace kindling {

void ButtonScript::ShowButton(float seconds) {
  Object().SwitchOn();
  if (fillAmountImage) {
    fillAmountImage->fillAmount = 1.0f;
    App::Current().tweens.FillTo(*fillAmountImage, 0.0f, seconds).SetEase(Ease::Linear);
  }
  // A call, not the fill's end: it still comes when a tap on the offer has hidden the button.
  CallLater("TimeUp", seconds, [this] {
    Object().SwitchOff();
    if (InGameBooster::Instance) InGameBooster::Instance->ResetDelay();
  });
}

}  // namespace kindling
