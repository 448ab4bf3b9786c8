#include "platform/widgets/button.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/canvas.hpp"

namespace kindling {

bool Button::CanClick() const { return interactable && IsActive() && Canvas::LetsShow(Object()); }

bool Button::Click() {
  if (!CanClick()) return false;
  // A listener may switch panels, clear this button's listeners or destroy it: run a copy.
  const std::vector<std::function<void()>> listeners = _listeners;
  for (const auto& listener : listeners) {
    if (listener) listener();
  }
  return true;
}

}  // namespace kindling
