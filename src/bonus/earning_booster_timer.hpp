#pragma once
#include <nlohmann/json_fwd.hpp>

#include "bonus/saved_countdown.hpp"
#include "core/progress_save.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Text;

// The permanent earning bonus's countdown. Whenever it is switched on it reads its saved state,
// so the time spent closed counts; while on it is part of every progress save, and coming back
// to the app it reads that state again. Running out ends the bonus and switches it off.
class EarningBoosterTimer : public Component, public ProgressWriter {
 public:
  static constexpr const char* BoosterRewardTime = "_boosterRewardTime";
  static constexpr const char* MaxEarningBoosterTime = "_maxEarningBoosterTime";

  EarningBoosterTimer() { _countdown.SetKeys(BoosterRewardTime, MaxEarningBoosterTime); }

  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;
  void WriteProgress(DataManager& data) override;

  void InitializeTimer();
  void SaveBoosterTime();
  // Both keys gone, nothing saved until it is switched on again.
  void ResetBooster();
  double MaxTimeInSec() const { return _countdown.Full(); }
  // Stored at once, as the new full length.
  void SetMaxTimeInSec(double seconds);
  double TimeLeft() const { return _countdown.Left(); }

  const char* DescribedName() const override { return "EarningBoosterTimer"; }
  void Describe(nlohmann::json& out) const override;

  Text* timerText = nullptr;
  int remainingTime = 0;

 private:
  void ComeBack();

  SavedCountdown _countdown;
  bool _canClaim = false;
  bool _canSave = false;
  bool _savedOnLeaving = false;
  int _shownSeconds = -1;
};

}  // namespace kindling
