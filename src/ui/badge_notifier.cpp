#include "ui/badge_notifier.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void BadgeNotifier::ChangeTabState(int stateValue) {
  // Two tabs: a value past them is the last one rather than no tab at all.
  myTabState = stateValue == 0 ? TabState::farmer : TabState::well;
  if (!imgNotifier) return;
  imgNotifier->SwitchOff();
  const SceneObject* to = myTabState == TabState::well ? farmerTabPos : wellTabPos;
  if (to) App::Current().tweens.MoveTo(imgNotifier->transform, to->transform.Position(), kMoveSeconds);
}

void BadgeNotifier::Describe(nlohmann::json& out) const {
  out["myTabState"] = myTabState == TabState::farmer ? "farmer" : "well";
  out["imgNotifier"] = imgNotifier && imgNotifier->IsOn();
}

}  // namespace kindling
