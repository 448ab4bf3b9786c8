/*
 * Puts up two hints one after the other and retires each for good when it is hidden. What is
 * finished lives in the settings store, not in the object: a key reads 0 until its hint is hidden,
 * which writes 1. The level hint stays down until the hire key is 1, so hiding the hire hint has
 * to come first. Meanwhile the per-frame check takes the hire hint away once it stops being true
 * and brings up one that had to wait.
 */
#include "ui/tutorial_ai.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "core/stored_range.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/widgets/text.hpp"
#include "ui/ground_tap_hint.hpp"
#include "ui/hud_script.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/screen_links.hpp"
#include "ui/ui_text_type_writer.hpp"

namespace kindling {

// Compared as string_view so that the characters are compared, not the two pointers. If the keys
// differed, this class and HudScript would no longer mean the same stored value.
static_assert(std::string_view(TutorialAI::kLevelUpTutorialKey) == HudScript::kLevelUpTutorialKey);

std::string TutorialAI::LevelUpHintText(int multiplier) {
  return "Each level-up gives you free earnings. Watch a video ad to get up to x" + std::to_string(multiplier) + ".";
}

void TutorialAI::OnCreated() {
  // Set at creation, before the typing can reach it; a multiplier of 3 ends the line with "up to
  // x3."
  if (levelUpTutorialText) levelUpTutorialText->firstString = LevelUpHintText(Preferences::Instance().levelup_x_multiplier);
}

ScreenLinks* TutorialAI::Links() { return GamePlayGui::instance ? GamePlayGui::instance->links : nullptr; }

int TutorialAI::HireWorkerTutorial() { return ReadProgressInt(App::Current().Store(), kHireWorkerTutorialKey, 0).value; }

int TutorialAI::levelUpTutorial() { return ReadProgressInt(App::Current().Store(), kLevelUpTutorialKey, 0).value; }

void TutorialAI::Store(const char* key) {
  SettingsStore& store = App::Current().Store();
  store.SetInt(key, 1);
  store.Save();
}

// False as well while there is no GameManager, so no hint shows before there is a game to hire in.
bool TutorialAI::HireIsOffered() {
  const GameManager* gm = GameManager::Instance;
  return gm && !gm->isEmployeeCountMax && Money::CanMinus(gm->totalMoney, gm->currentEmployeeCountPrice);
}

bool TutorialAI::GroundTapHolds() const { return groundTapHint && groundTapHint->Holding(); }

void TutorialAI::OnLateFrame() {
  // Switched off without storing the key: the hint was not followed, so a later request may show
  // it again.
  if (hireMoreWorker && hireMoreWorker->IsOn() && !HireIsOffered()) hireMoreWorker->SwitchOff();
  // The request is run again in full, since the money may have been spent during the wait.
  if (_hireWaiting && !GroundTapHolds()) ActiveHireMoreWorkerPanel();
}

void TutorialAI::ActiveHireMoreWorkerPanel() {
  _hireWaiting = false;
  // The hint would offer what cannot be bought: a hire the money does not cover, or a full crew.
  if (!HireIsOffered()) {
    HiringAtMaximum();
    return;
  }
  // Hints take turns: the one showing keeps its place for its time.
  if (GroundTapHolds() && !(hireMoreWorker && hireMoreWorker->IsOn())) {
    _hireWaiting = true;
    return;
  }
  if (hireMoreWorker) hireMoreWorker->SwitchOn();
  if (ScreenLinks* links = Links()) links->LogTutorialStarted();
}

void TutorialAI::HideHireWorkerTutorialPanel() {
  // Cleared before the early return, so a waiting request is dropped even when the key is already
  // stored.
  _hireWaiting = false;
  if (HireWorkerTutorial() != 0) return;
  if (hireMoreWorker) hireMoreWorker->SwitchOff();
  Store(kHireWorkerTutorialKey);
}

void TutorialAI::HiringAtMaximum() {
  _hireWaiting = false;
  if (hireMoreWorker) hireMoreWorker->SwitchOff();
}

void TutorialAI::ActiveLevelPanel() {
  if (HireWorkerTutorial() != 1) return;
  if (levelUpPanel) levelUpPanel->SwitchOn();
}

void TutorialAI::HideLevelTutorialPanel() {
  // Past this point only while the key is 0, so the preference and the completion event are
  // written once per store.
  if (levelUpTutorial() != 0) return;
  if (levelUpPanel) levelUpPanel->SwitchOff();
  Store(kLevelUpTutorialKey);
  Preferences& preferences = Preferences::Instance();
  preferences.tutorial = 1;
  preferences.Save();
  if (ScreenLinks* links = Links()) links->LogTutorialCompleted();
}

void TutorialAI::Describe(nlohmann::json& out) const {
  out["hireMoreWorker"] = hireMoreWorker && hireMoreWorker->IsOn();
  out["hireWaiting"] = _hireWaiting;
  out["levelUpPanel"] = levelUpPanel && levelUpPanel->IsOn();
  out["HireWorkerTutorial"] = HireWorkerTutorial();
  out["levelUpTutorial"] = levelUpTutorial();
  out["levelUpTutorialText"] = levelUpTutorialText ? levelUpTutorialText->firstString : std::string();
  out["typed"] = levelUpTutorialText && levelUpTutorialText->text ? levelUpTutorialText->text->text : std::string();
}

}  // namespace kindling
