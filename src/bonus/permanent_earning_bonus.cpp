/*
 * Runs a double-earnings boost that is offered on a button, granted by RewardedToUser and ended by
 * StopEarningBooster. The stored booster state drives it: 0 offers the first stretch, 1 offers an
 * extension, and from 2 on no new offer starts. A repeating call raises a flag, and OnFrame spends
 * that flag to bring the button up once its advertisement is loaded. The state, the game manager's
 * boost flag and its earning factor change together and must stay in step.
 */
#include "bonus/permanent_earning_bonus.hpp"

#include <nlohmann/json.hpp>

#include "bonus/earning_booster_timer.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "core/progress_save.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"
#include "ui/reward_button.hpp"

namespace kindling {

void PermanentEarningBonus::OnCreated() { Instance = this; }

void PermanentEarningBonus::OnDestroyed() {
  if (Instance == this) Instance = nullptr;
}

void PermanentEarningBonus::OnFirstFrame() {
  if (permanentEarningButton) _rewardButton = permanentEarningButton->Object().GetComponent<RewardButton>();
  GameManager* gm = GameManager::Instance;
  // A boost still enabled from before gets its picture, timer and factor back. Otherwise the state
  // returns to 0, so the next offer is the five-minute one.
  if (gm && gm->IsEarningBoostEnable()) {
    ShowEarningBooster();
    if (timer) timer->Object().SwitchOn();
    gm->permanentEarningFactor = 2;
  } else {
    DataManager::SetBoosterPermanentState(0);
  }
  UpdateLocalizedText();
  CallRepeating("DelayEnable", kOfferEverySeconds, kOfferEverySeconds, [this] { DelayEnable(); });
}

void PermanentEarningBonus::OnFrame() {
  // _growing keeps a second tween from starting during the first, which lasts as long as the
  // interval that raises _flagLate again.
  if (!permanentEarningButton || !_rewardButton || !_rewardButton->rvLoaded || !_flagLate || _growing) return;
  if (DataManager::BoosterPermanentState() >= 2 || permanentEarningButton->Object().IsOn()) return;
  _flagLate = false;
  _growing = true;
  // The button grows for a while before it shows, so it never pops up mid-tap.
  App::Current()
      .tweens.ScaleTo(permanentEarningButton->GetTransform(), kOfferScale, kOfferGrowSeconds)
      .OnComplete([this] {
        _growing = false;
        permanentEarningButton->Object().SwitchOn();
        const float now = static_cast<float>(App::Current().clock.Time());
        // Refreshes the text at most once per kTextRefreshSeconds.
        if (now - _lT >= kTextRefreshSeconds) {
          UpdateLocalizedText();
          _lT = now;
        }
      });
}

void PermanentEarningBonus::RewardedToUser() {
  if (!timer) return;
  // State 0 sets 300 s whatever the timer holds, and state 1 adds 900 s to what is left: with 120
  // s remaining the timer restarts at 1020 s. From state 2 on the time is kept unchanged.
  double t = timer->remainingTime;
  const int state = DataManager::BoosterPermanentState();
  if (state == 1) t += kAddedSeconds;
  if (state == 0) t = kFirstSeconds;
  timer->Object().SwitchOff();
  Log::Info("bonus permanent updated time" + std::to_string(static_cast<int>(t)));
  // The remaining time was read above, before this reset, so an extension builds on it. The timer
  // stays off until its new length is set.
  timer->ResetBooster();
  timer->SetMaxTimeInSec(t);
  timer->Object().SwitchOn();
  if (permanentEarningButton) permanentEarningButton->Object().SwitchOff();
  DataManager::SetBoosterPermanentState(state + 1);
  UpdateLocalizedText();
  if (GameManager* gm = GameManager::Instance) {
    gm->SetIsEarningBoostEnable(true);
    gm->permanentEarningFactor = 2;
    // Comes after the state, boost flag and factor are set, so the save follows the complete
    // change.
    ProgressSave::SaveProgress();
  }
  ShowEarningBooster();
}

void PermanentEarningBonus::StopEarningBooster() {
  if (GameManager* gm = GameManager::Instance) {
    gm->SetIsEarningBoostEnable(false);
    gm->permanentEarningFactor = 1;
  }
  // Back to 0, which makes OnFrame willing to offer again and returns the text to the first
  // stretch.
  DataManager::SetBoosterPermanentState(0);
  UpdateLocalizedText();
  if (permanentEarningTimerImage) permanentEarningTimerImage->SwitchOff();
}

void PermanentEarningBonus::ShowEarningBooster() {
  if (permanentEarningTimerImage) permanentEarningTimerImage->SwitchOn();
}

// From state 2 on neither line applies and the last text stays.
void PermanentEarningBonus::UpdateLocalizedText() {
  if (!permanentBoosterTimer) return;
  const int state = DataManager::BoosterPermanentState();
  if (state == 0) permanentBoosterTimer->text = "for 5 min";
  if (state == 1) permanentBoosterTimer->text = "add 15 min";
}

void PermanentEarningBonus::Describe(nlohmann::json& out) const {
  GameManager* gm = GameManager::Instance;
  out["state"] = DataManager::BoosterPermanentState();
  out["IsEarningBoostEnable"] = gm && gm->IsEarningBoostEnable();
  out["permanentEarningFactor"] = gm ? gm->permanentEarningFactor : 1;
  const bool running = timer && timer->IsActive();
  out["running"] = running;
  out["secondsLeft"] = running ? timer->TimeLeft() : 0.0;
  out["offerText"] = permanentBoosterTimer ? permanentBoosterTimer->text : std::string();
  out["_flagLate"] = _flagLate;
}

}  // namespace kindling
