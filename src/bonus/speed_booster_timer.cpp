/*
 * Counts one booster down by frame time and tells the booster manager when it ends. StartBooster
 * comes first: it sets the keys and raises _running, without which frames, saving and coming back
 * do nothing. SaveBoosterTime and ComeBack work as a pair, the second rereading the store only
 * after the first has written to it.
 */
#include "bonus/speed_booster_timer.hpp"

#include <nlohmann/json.hpp>

#include "bonus/booster_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void SpeedBoosterTimer::StartBooster(bool canCheckSavedTime, int booster, double fullSeconds) {
  _canCheckSavedTime = canCheckSavedTime;
  _boosterToAdd = booster;
  _canClaim = false;
  _canSaveData = true;
  _running = true;
  _savedOnLeaving = false;
  const std::string& name = Object().name;
  _countdown.SetKeys(kTimedRewardsTime + name, kMaxBoosterTimePref + name);
  // Set before InitializeTimer, so that fullSeconds stands wherever the store holds no usable
  // length.
  _countdown.StartFull(fullSeconds);
  Object().SwitchOn();
  InitializeTimer();
}

void SpeedBoosterTimer::InitializeTimer() {
  if (_canCheckSavedTime) {
    App& app = App::Current();
    _countdown.Restore(app.Store());
  }
  remainingTime = _countdown.RemainingSeconds();
}

void SpeedBoosterTimer::SaveBoosterTime() {
  if (!_running || !_canSaveData) return;
  App& app = App::Current();
  _countdown.Save(app.Store());
  _savedOnLeaving = true;
}

void SpeedBoosterTimer::ResetBooster() {
  // Keeps a later SaveBoosterTime from writing the deleted keys again; only StartBooster lifts
  // this.
  _canSaveData = false;
  if (_running) _countdown.DeleteKeys(App::Current().Store());
  _countdown.StartFull(_countdown.Full());
}

void SpeedBoosterTimer::DestroyThisObject() {
  ResetBooster();
  _running = false;
  Object().SwitchOff();
}

void SpeedBoosterTimer::OnFrame() {
  if (!_running || _canClaim) return;
  _countdown.Tick(App::Current().clock.DeltaTime());
  remainingTime = _countdown.RemainingSeconds();
  if (!_countdown.HasRunOut()) return;
  _canClaim = true;
  const int booster = _boosterToAdd;
  // Keys are gone and the object is off before the manager hears of the end.
  DestroyThisObject();
  if (BoosterManager::instance) BoosterManager::instance->DeActiveBooster(booster);
}

void SpeedBoosterTimer::ComeBack() {
  if (!_running || !_savedOnLeaving) return;
  _savedOnLeaving = false;
  // A booster started without saved state must read it from now on, or the time spent outside
  // would not count.
  _canCheckSavedTime = true;
  InitializeTimer();
}

void SpeedBoosterTimer::Describe(nlohmann::json& out) const {
  out["name"] = Object().name;
  out["_boosterToAdd"] = _boosterToAdd;
  out["remainingTime"] = remainingTime;
  out["secondsLeft"] = _countdown.Left();
  out["maxTimeInSec"] = _countdown.Full();
  out["_canClaim"] = _canClaim;
}

}  // namespace kindling
