/*
 * Shows a randomly picked bonus offer once the delay flag, a loaded advertisement, an unfinished
 * level and the time since the last offer all allow it. Control runs in a circle: OnFrame shows an
 * offer and lowers `_flagDelay`, and the offer's button calls ResetDelay through `Instance` when
 * its time is up, which raises it again. The static flags carry this state across levels, while
 * the offer list and `lastShownTime` belong to the component.
 */
#include "bonus/in_game_booster.hpp"

#include <nlohmann/json.hpp>

#include "bonus/button_script.hpp"
#include "core/analytic_events.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "ui/reward_button.hpp"

namespace kindling {

void InGameBooster::OnFirstFrame() {
  Instance = this;
  InitTimedBonuses();
  AssignBoostersToList();
}

void InGameBooster::OnDestroyed() {
  // Cleared only if it is still this component, so a late teardown cannot wipe out a successor's
  // entry.
  if (Instance == this) Instance = nullptr;
}

void InGameBooster::InitTimedBonuses() {
  if (_sessionCheck) {
    const float delay = static_cast<float>(Preferences::Instance().bonus_timed_frequency);
    // The call touches static state only, so it needs no `this`.
    CallLater("FlagDelay", delay, [] { _flagDelay = true; });
    _sessionCheck = false;
  }
  // An offer was up when the last level was left: the next may come without the wait.
  if (_lastEnabled) _flagDelay = true;
}

void InGameBooster::AssignBoostersToList() {
  const Preferences& p = Preferences::Instance();
  inLoopBonuses.clear();
  // Only a setting of exactly 1 enables an offer. Null buttons are left out here because OnFrame
  // uses its pick unchecked.
  if (p.bonus_golden == 1 && goldenBooster) inLoopBonuses.push_back(goldenBooster);
  if (p.bonus_speed == 1 && speedBooster) inLoopBonuses.push_back(speedBooster);
  if (p.bonus_super == 1 && superBooster) inLoopBonuses.push_back(superBooster);
}

void InGameBooster::OnFrame() {
  if (!_flagDelay || inLoopBonuses.empty() || !adReadySignal || !adReadySignal->rvLoaded) return;
  GameManager* gm = GameManager::Instance;
  if (gm && gm->IsLevelIsCompleted()) return;
  const float now = static_cast<float>(App::Current().clock.Time());
  const Preferences& p = Preferences::Instance();
  // Counted from the moment the last offer appeared, not from its end. With a frequency of 60, an
  // offer shown at 100 s allows the next from 160 s; before a component's first offer the initial
  // 30 stands in, which gives 90 s.
  if (now - lastShownTime < static_cast<float>(p.bonus_timed_frequency)) return;
  const int pick = App::Current().random.Range(0, static_cast<int>(inLoopBonuses.size()));
  ButtonScript* offer = inLoopBonuses[static_cast<std::size_t>(pick)];
  offer->ShowButton(static_cast<float>(p.bonus_timed_loop));
  _lastEnabled = true;
  // Blocks further offers until the button reports its time is up, or until a new level finds
  // `_lastEnabled` still set.
  _flagDelay = false;
  lastShownTime = now;
  if (AnalyticEvents::instance) AnalyticEvents::instance->LogBonus_displayedEvent(offer->Object().name);
}

void InGameBooster::ResetDelay() {
  _flagDelay = true;
  _lastEnabled = false;
}

void InGameBooster::Describe(nlohmann::json& out) const {
  out["_sessionCheck"] = _sessionCheck;
  out["_flagDelay"] = _flagDelay;
  out["_lastEnabled"] = _lastEnabled;
  out["lastShownTime"] = lastShownTime;
  nlohmann::json offers = nlohmann::json::array();
  for (const ButtonScript* b : inLoopBonuses) offers.push_back(b->Object().name);
  out["inLoopBonuses"] = std::move(offers);
}

}  // namespace kindling
