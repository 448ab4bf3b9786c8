#pragma once
#include <nlohmann/json_fwd.hpp>

#include "bonus/saved_countdown.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// The countdown of one running shop-booster factor, on an object named "BoosterTimer-" and the
// factor. The booster manager saves it with the running boosters whenever the app may be left
// and has it read its saved state again when the app comes back, so time spent outside counts;
// it tells the manager when it has run out.
class SpeedBoosterTimer : public Component {
 public:
  static constexpr const char* kTimedRewardsTime = "TimedRewardsTime";
  static constexpr const char* kMaxBoosterTimePref = "MaxBoosterTimePref";

  // Takes the object's name into its keys. Reading saved state, the stored length and instant
  // decide the time left; otherwise it starts with `fullSeconds`.
  void StartBooster(bool canCheckSavedTime, int booster, double fullSeconds);
  void InitializeTimer();
  void SaveBoosterTime();
  // No more saving, both keys gone, the time left back to the full length.
  void ResetBooster();
  // Ends this countdown quietly (merged into another, or run out): keys gone, object off.
  void DestroyThisObject();

  // Back in the app: the saved state again, if it was saved on the way out.
  void ComeBack();

  void OnFrame() override;

  int BoosterToAdd() const { return _boosterToAdd; }
  double TimeLeft() const { return _countdown.Left(); }
  double MaxTimeInSec() const { return _countdown.Full(); }
  bool CanClaim() const { return _canClaim; }
  // The label text: "05m 07s", or "1h 05m" from an hour on.
  int GetRemainingTime(char* out, int size) const { return FormatCountdown(_countdown.Left(), out, size); }

  const char* DescribedName() const override { return "SpeedBoosterTimer"; }
  void Describe(nlohmann::json& out) const override;

  int remainingTime = 0;

 private:
  SavedCountdown _countdown;
  int _boosterToAdd = 0;
  bool _canClaim = false;
  bool _canCheckSavedTime = false;
  bool _canSaveData = true;
  bool _running = false;
  bool _savedOnLeaving = false;
};

}  // namespace kindling
