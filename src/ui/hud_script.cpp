#include "ui/hud_script.hpp"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "core/saturating.hpp"
#include "core/stored_range.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/screen_tutorial.hpp"

namespace kindling {

float HudScript::FillSeconds(float progress, bool tutorialDone) {
  // A stored 0.1f widens to slightly more than 0.1, so it is already past the fresh-bar test and
  // takes 27 s.
  const double p = static_cast<double>(progress);
  // A stored value that is no number counts as a fresh bar.
  if (std::isnan(p) || p <= 0.1) return tutorialDone ? 30.0f : 60.0f;
  // Only whole tenths count: 0.25 gives floor(2.5) = 2 and so 24 s, 0.95 gives 3 s.
  const double seconds = 30.0 - 3.0 * std::floor(10.0 * p);
  // A fill past 1 (a damaged store) means the bar is full, not a negative time.
  return seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
}

float HudScript::LevelFillBarProgress() {
  return ReadProgressFloat(App::Current().Store(), kLevelFillBarProgressKey, 0.0f).value;
}

void HudScript::SetLevelFillBarProgress(float progress) {
  App::Current().Store().SetFloat(kLevelFillBarProgressKey, progress);
}

void HudScript::OnFirstFrame() {
  _started = true;
  // Once the game manager's first frame has loaded the player level, whatever the order.
  CallLater("StartLevelFillBar", 0.0f,
            [this] { StartLevelFillBar(FillSeconds(LevelFillBarProgress(), Preferences::Instance().tutorial != 0)); });
}

void HudScript::OnSwitchedOff() {
  // Before the first frame the image has not taken over the stored fill, so saving it then would
  // overwrite the player's progress.
  if (_started && levelFillBar) SetLevelFillBarProgress(levelFillBar->fillAmount);
}

void HudScript::OnDestroyed() { ProgressSave::Leave(*this); }

// Only a filling bar has a fill to keep: a full one already stored itself full.
void HudScript::WriteProgress(DataManager&) {
  if (levelFillBar && _fill.IsRunning()) SetLevelFillBarProgress(levelFillBar->fillAmount);
}

void HudScript::StartLevelFillBar(float timeToComplete) {
  if (levelButton) levelButton->SwitchOff();
  if (levelFillBarParent) levelFillBarParent->SwitchOn();
  if (levelText && GameManager::Instance) levelText->text = "LVL. " + std::to_string(GameManager::Instance->currentLevel);
  if (!levelFillBar) return;
  levelFillBar->fillAmount = LevelFillBarProgress();
  // From here on the fill is the stored value's, so saves may write it.
  ProgressSave::Join(*this);
  _fill.Kill();
  _fill = App::Current().tweens.FillTo(*levelFillBar, 1.0f, timeToComplete).OnComplete([this] { BarFull(); }).GetHandle();
}

void HudScript::BarFull() {
  if (levelButton) levelButton->SwitchOn();
  if (levelFillBarParent) levelFillBarParent->SwitchOff();
  // Kept full, so a restart finds its LEVEL UP waiting rather than a bar to fill again.
  SetLevelFillBarProgress(1.0f);
  if (ReadProgressInt(App::Current().Store(), kLevelUpTutorialKey, 0).value == 0 && GamePlayGui::instance &&
      GamePlayGui::instance->tutorialManager)
    GamePlayGui::instance->tutorialManager->ActiveLevelPanel();
}

void HudScript::OnLevelUp() {
  if (GameManager::Instance) GameManager::Instance->currentLevel = SaturatingAdd(GameManager::Instance->currentLevel, 1);
  SetLevelFillBarProgress(0.0f);
  StartLevelFillBar(30.0f);
}

void HudScript::Describe(nlohmann::json& out) const {
  out["levelFillBar"] = levelFillBar ? levelFillBar->fillAmount : 0.0f;
  out["levelButton"] = levelButton && levelButton->IsOn();
  out["levelText"] = levelText ? levelText->text : std::string();
  out["filling"] = _fill.IsRunning();
}

}  // namespace kindling
