#include "platform/app/automation_hooks.hpp"

#include "platform/app/app.hpp"
#include "platform/widgets/button.hpp"

namespace kindling::automation {

PressResult PressButton(App& app, const std::string& name) {
  Button* found = nullptr;
  app.scenes.ForEachScene([&](Scene& scene) {
    for (Component* c : scene.AllComponents()) {
      auto* button = dynamic_cast<Button*>(c);
      if (found || !button || button->Object().name != name || button->Object().IsDestroyed()) continue;
      if (button->IsActive()) found = button;
    }
  });
  if (!found) return PressResult::NotFound;
  return found->Click() ? PressResult::Pressed : PressResult::NotInteractable;
}

void QueueTap(App& app, float x, float y) {
  // Scripts count from the top left, as a browser does; the game's screen space is y up.
  const Vec2 point{x, app.screenSize.y - y};
  app.input.QueueTouchDown(0, point);
  app.input.QueueTouchUp(0, point);
}

void QueueKey(App& app, const std::string& key) {
  app.input.QueueKeyDown(key);
  app.input.QueueKeyUp(key);
}

}  // namespace kindling::automation
