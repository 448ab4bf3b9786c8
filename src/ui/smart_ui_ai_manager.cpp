/*
 * Runs an idle timer for each hint and, when it reaches its limit, shows or withholds that hint's
 * bubble. OnLateFrame advances the counters, Due picks the condition by the hint's kind, and
 * ShowBubble writes the result and restarts the counting. The counters live in the
 * PanelOpenManager objects. While panelOpened is set, a hint counts timeToEnableAgain instead of
 * secondTimer.
 */
#include "ui/smart_ui_ai_manager.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"
#include "ui/hud_script.hpp"
#include "ui/panel_open_manager.hpp"

namespace kindling {

void SmartUIAIManager::OnCreated() {
  // The first manager created keeps the slot, and OnDestroyed clears it only for that one.
  if (!instance) instance = this;
}

void SmartUIAIManager::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void SmartUIAIManager::OnFirstFrame() {
  // The level-up hint starts counting on its own; the others wait for a hint to show or hide.
  CallLater("ArmLevelUpHint", kLevelHintArmSeconds, [this] {
    for (PanelOpenManager* hint : panelOpenManagers) {
      if (hint && hint->currentPanel == Panels::LevelUp && hint->Object().IsOnInScene()) hint->activateTimer = true;
    }
  });
}

template <class T>
T* SmartUIAIManager::Entry(const std::vector<T*>& list, std::size_t i, const char* name) const {
  if (i < list.size()) return list[i];
  // All the lists share this flag, so a gap in a second list is not logged after one in the first.
  if (!_shortListReported) {
    Log::Warning(std::string("SmartUIAIManager: no ") + name + " entry for hint " + std::to_string(i) + "; going on without");
  }
  _shortListReported = true;
  return nullptr;
}

void SmartUIAIManager::OnLateFrame() {
  if (!isAbTest) return;
  // Comes before the loop so that a visible bubble puts every secondTimer back to zero first;
  // timeToEnableAgain still runs on.
  if (AnyBubbleVisible()) DeActivateAllTimers();
  const float dt = App::Current().clock.DeltaTime();
  for (std::size_t i = 0; i < panelOpenManagers.size(); ++i) {
    PanelOpenManager* hint = panelOpenManagers[i];
    if (!hint) continue;
    if (hint->activateTimer && !hint->panelOpened) {
      hint->secondTimer += dt;
      const SceneObject* panel = Entry(Panels, i, "Panels");
      // An open panel ends this hint's count, which stays stopped until something arms it again.
      if (panel && panel->IsOnInScene()) {
        hint->secondTimer = 0.0f;
        hint->activateTimer = false;
      }
    }
    if (hint->secondTimer >= hint->maxTimer && !hint->panelOpened) Due(i, *hint);
    // A hint that Due has just opened already gets this frame's dt towards its rest.
    if (hint->panelOpened) {
      hint->timeToEnableAgain += dt;
      if (hint->timeToEnableAgain >= hint->maxTimeToEnableAgain) {
        hint->panelOpened = false;
        hint->timeToEnableAgain = 0.0f;
        hint->secondTimer = 0.0f;
      }
    }
  }
}

void SmartUIAIManager::Due(std::size_t i, PanelOpenManager& hint) {
  switch (hint.currentPanel) {
    case Panels::FarmerPanel:
      for (const Button* button : farmingBtns) {
        if (Pressable(button)) {
          ShowBubble(i, hint, true);
          return;
        }
        // Each unpressable button passed on the way hides the bubble and restarts the timers; an
        // empty list calls nothing and leaves secondTimer as it is.
        ShowBubble(i, hint, false);
      }
      return;
    case Panels::WellPanel: {
      const bool prestigeShown = prestigeBtn && prestigeBtn->Object().IsOnInScene();
      for (const Button* button : wellBtns) {
        if (Pressable(button) && !prestigeShown) {
          ShowBubble(i, hint, true);
          return;
        }
        ShowBubble(i, hint, false);
      }
      return;
    }
    case Panels::LevelUp: ShowBubble(i, hint, LevelButtonShown()); return;
  }
}

void SmartUIAIManager::ShowBubble(std::size_t i, PanelOpenManager& hint, bool show) {
  if (SceneObject* bubble = Entry(dialogue, i, "dialogue")) bubble->SetOn(show);
  Text* text = Entry(panelText, i, "panelText");
  if (text && i < stringToShow.size()) text->text = stringToShow[i];
  // Arms every hint first, then the lines below disarm this one; in the other order it would go on
  // counting.
  ActivateAllTimers();
  hint.panelOpened = show;
  hint.activateTimer = false;
  hint.secondTimer = 0.0f;
}

void SmartUIAIManager::ActivateAllTimers() {
  for (PanelOpenManager* hint : panelOpenManagers) {
    if (hint) hint->activateTimer = true;
  }
}

void SmartUIAIManager::DeActivateAllTimers() {
  for (PanelOpenManager* hint : panelOpenManagers) {
    if (!hint) continue;
    hint->activateTimer = false;
    hint->secondTimer = 0.0f;
  }
}

// Leaves the counters and panelOpened alone, so a dismissed hint still finishes its rest.
void SmartUIAIManager::DeactivateAllPanels() {
  for (SceneObject* bubble : dialogue) {
    if (bubble) bubble->SwitchOff();
  }
}

bool SmartUIAIManager::AnyBubbleVisible() const {
  for (const SceneObject* bubble : dialogue) {
    if (bubble && bubble->IsOnInScene()) return true;
  }
  return false;
}

bool SmartUIAIManager::LevelButtonShown() const {
  return hudScript && hudScript->levelButton && hudScript->levelButton->IsOnInScene();
}

bool SmartUIAIManager::Pressable(const Button* button) {
  return button && button->interactable && button->Object().IsOnInScene();
}

void SmartUIAIManager::Describe(nlohmann::json& out) const {
  out["isAbTest"] = isAbTest;
  nlohmann::json shown = nlohmann::json::array();
  for (const SceneObject* bubble : dialogue) shown.push_back(bubble && bubble->IsOn());
  out["dialogue"] = shown;
}

}  // namespace kindling
