/*
 * Runs the earning bonus's countdown between its saved state and the clock label. Switching on
 * restores it and joins the progress saves, each frame ticks it, and switching off saves it and
 * leaves them. Running out stops the bonus, deletes the saved keys and switches the object off.
 */
#include "bonus/earning_booster_timer.hpp"

#include <nlohmann/json.hpp>

#include "bonus/permanent_earning_bonus.hpp"
#include "core/data_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {

void EarningBoosterTimer::OnSwitchedOn() { InitializeTimer(); }

void EarningBoosterTimer::InitializeTimer() {
  App& app = App::Current();
  _countdown.Restore(app.Store());
  _canClaim = false;
  _canSave = true;
  _savedOnLeaving = false;
  remainingTime = _countdown.RemainingSeconds();
  if (DataManager::Instance) ProgressSave::Join(*this);
}

void EarningBoosterTimer::SaveBoosterTime() {
  if (!_canSave) return;
  _countdown.Save(App::Current().Store());
  _savedOnLeaving = true;
}

void EarningBoosterTimer::WriteProgress(DataManager& /*data*/) { SaveBoosterTime(); }

void EarningBoosterTimer::ResetBooster() {
  // Must be cleared before OnFrame switches the object off: OnSwitchedOff saves, and that would
  // write the deleted keys back.
  _canSave = false;
  _countdown.DeleteKeys(App::Current().Store());
  _countdown.StartFull(_countdown.Full());
}

void EarningBoosterTimer::SetMaxTimeInSec(double seconds) { _countdown.SetFullLength(App::Current().Store(), seconds); }

void EarningBoosterTimer::OnFrame() {
  if (_canClaim) return;
  _countdown.Tick(App::Current().clock.DeltaTime());
  remainingTime = _countdown.RemainingSeconds();
  if (_countdown.HasRunOut()) {
    _canClaim = true;
    if (PermanentEarningBonus::Instance) PermanentEarningBonus::Instance->StopEarningBooster();
    ResetBooster();
    DataManager::SetBoosterPermanentState(0);
    Object().SwitchOff();
    return;
  }
  // The label is rebuilt only when the whole second changes, not on each frame.
  if (!timerText || remainingTime == _shownSeconds) return;
  _shownSeconds = remainingTime;
  char label[16];
  const int n = FormatClock(_countdown.Left(), label, sizeof label);
  timerText->text.assign(label, static_cast<std::size_t>(n));
}

void EarningBoosterTimer::ComeBack() {
  // Reads the store only if something was saved since the last read, as older stored state would
  // replace the running countdown. InitializeTimer clears the flag, so an unpause followed by a
  // focus event restores once.
  if (!_savedOnLeaving || !IsActive()) return;
  InitializeTimer();
}

// Its state as it stops; the next progress save flushes it.
void EarningBoosterTimer::OnSwitchedOff() {
  SaveBoosterTime();
  ProgressSave::Leave(*this);
}

void EarningBoosterTimer::OnDestroyed() { ProgressSave::Leave(*this); }

void EarningBoosterTimer::OnAppPause(bool paused) {
  if (!paused) ComeBack();
}

void EarningBoosterTimer::OnAppFocus(bool focused) {
  if (focused) ComeBack();
}

void EarningBoosterTimer::Describe(nlohmann::json& out) const {
  out["secondsLeft"] = _countdown.Left();
  out["maxTimeInSec"] = _countdown.Full();
  out["remainingTime"] = remainingTime;
  out["_canClaim"] = _canClaim;
}

}  // namespace kindling
