#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/money.hpp"
#include "core/progress_save.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;
class Text;

// Money for the time away: the departure is part of every progress save (so it is stored when
// the app goes to the background, quits or leaves the level, and while it runs), and on return
// a panel offers the reward, plain or tripled for gems. The offer is an open offer (OpenOffers):
// saved with the departure it was measured up to, shown again after a quit or a kill, and any
// later absence (a pause with the panel open) adds to it, up to what the longest absence pays. An absence shorter than the minimum
// counts only when the advertising manager's offline stamp allows it (OfflineOfferTimes). A
// clock set back, or a departure that cannot be read, pays nothing.
class OfflineBonusManager final : public Component, public ProgressWriter {
 public:
  static constexpr const char* OfflineGetTimeString = "OfflineGetRewardString";
  static constexpr const char* kOfflineBonusPlayerPref = "OfflineBonusPlayerPref";
  static constexpr float kStartCheckDelaySeconds = 1.0f;

  void OnSwitchedOn() override;
  void OnDestroyed() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;
  void WriteProgress(DataManager& data) override;

  void ShowOfflineEarning(float delay);
  void SaveOfflineTime();
  void CalculateOfflineReward();
  void OnOfflineBackButtonClick();
  void GetX3RewardWithGems();
  // For a watched advertisement; until there is advertising nothing offers it.
  void GetX5RewardWithRv();
  void ClosePanel();
  // The reward panel is open (perhaps under a panel opened from it) or waits its turn.
  bool IsOffering() const;
  Money OfflineMoney() const { return _offlineMoney; }

  const char* DescribedName() const override { return "OfflineBonusManager"; }
  void Describe(nlohmann::json& out) const override;

  int gemsRequiredToGetReward = 10;
  float minimumTimeToShowOfflineReward = 30.0f;
  SceneObject* offlinePanel = nullptr;
  Text* offlineRewardText = nullptr;
  Text* offlineX3RewardText = nullptr;
  Text* offlineX5RewardText = nullptr;

 private:
  void Collect(int multiplier);
  // What the absence up to now pays (nothing when it pays nothing); measured from the
  // departure stored at the level's start for the first check.
  Money AbsenceReward(bool atStart);
  // The reward for an absence of `seconds`, at most offline_max_limit_hours of it.
  static Money RewardFor(double seconds);
  static void StoreDeparture();
  static void LevelEndIfDone();

  double _absenceSeconds = 0.0;
  // The departure stored when the level started, kept for the first check: saves may write a
  // new one before it runs.
  std::string _departureAtStart;
  bool _startCheckPending = false;
  Money _offlineMoney;
};

}  // namespace kindling
