/*
 * Restarts an idle hint's timing whenever its button is pressed, and reports the timers as JSON.
 */
#include "ui/panel_open_manager.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"

namespace kindling {

void PanelOpenManager::OnCreated() {
  // A button already assigned is kept; otherwise the one on the same object serves, and having
  // none is allowed.
  if (!btn) btn = Object().GetComponent<Button>();
  if (btn) btn->AddListener([this] { Pressed(); });
}

void PanelOpenManager::Pressed() {
  time = kPressedTime;
  secondTimer = 0.0f;
}

void PanelOpenManager::Describe(nlohmann::json& out) const {
  out["currentPanel"] = static_cast<int>(currentPanel);
  out["secondTimer"] = secondTimer;
  out["maxTimer"] = maxTimer;
  out["timeToEnableAgain"] = timeToEnableAgain;
  out["activateTimer"] = activateTimer;
  out["panelOpened"] = panelOpened;
}

}  // namespace kindling
