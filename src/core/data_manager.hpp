#pragma once
#include <string_view>

#include "core/money.hpp"
#include "core/stored_range.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/shared_instance.hpp"

namespace kindling {

class SettingsStore;

// Saved progress: a thin typed layer over the app's settings store, one property per key, the
// key's default applied on read. It keeps no copy of anything; the holders of progress load from
// it and write back in a progress save (core/progress_save.hpp), which it runs when the app
// pauses, loses focus or quits and every kSaveEverySeconds of play. Writes are not flushed here.
// App-wide: the first copy survives scene loads, later copies remove themselves.
class DataManager : public Component, public SharedInstance<DataManager> {
 public:
  // Real seconds of play between two saves on the timer: a crash loses at most this much.
  static constexpr float kSaveEverySeconds = 5.0f;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;
  void OnAppQuit() override;

  // The zero amount written at creation; the fallback of TotalMoney.
  Money DefaultMoney() const;
  void SetDefaultMoney(Money amount);
  // A missing total reads as DefaultMoney.
  Money TotalMoney() const;
  void SetTotalMoney(Money amount);
  // The other amounts have no stored default: a missing or unreadable one gives `fallback`, with
  // a log line (a run that stopped between its first start and its first save). Loading passes
  // the track's starting price for a price and the initial base earning for the earning.
  Money EmployeeEarningUpgradeAmount(Money fallback) const;
  void SetEmployeeEarningUpgradeAmount(Money amount);
  Money EmployeeSpeedUpgradeAmount(Money fallback) const;
  void SetEmployeeSpeedUpgradeAmount(Money amount);
  Money EmployeeCountUpgradeAmount(Money fallback) const;
  void SetEmployeeCountUpgradeAmount(Money amount);
  Money EmployeeCurrentEarningAmount(Money fallback) const;
  void SetEmployeeCurrentEarningAmount(Money amount);

  // An amount another holder of progress keeps under its own key, written as the amounts above
  // are (an overflowed one as the largest finite amount, not-a-number not at all).
  void SetAmount(const char* key, Money amount);

  int TotalDiamonds() const;
  void SetTotalDiamonds(int gems);
  // Stored booleans are the ints 0 and 1; only exactly 1 reads as true.
  bool IsBoostEnable() const;  // the game manager's isBoostEnable
  void SetIsBoostEnable(bool on);
  bool IsEarningBoostEnable() const;
  void SetIsEarningBoostEnable(bool on);
  bool IsWellBoostEnable() const;
  void SetIsWellBoostEnable(bool on);
  float EmployeeCurrentSpeed() const;
  void SetEmployeeCurrentSpeed(float speed);
  // 1 once the game has started before, i.e. saved progress exists. Anything but a stored 1
  // reads as 1 all the same while saved progress exists: a bad flag never starts a new game
  // over it.
  int IsFirstTimeStart() const;
  void SetIsFirstTimeStart(int value);
  int CurrentProgressLevel() const;
  // False when the start found the level position unreadable, missing from a damaged file or
  // gone back behind the newest backup's: the figure's saved sticks belong to another picture.
  bool IsLevelPositionSound() const { return _levelPositionSound; }
  void SetCurrentProgressLevel(int position);
  int CurrentStickIndex() const;
  void SetCurrentStickIndex(int sticks);
  // The gems of the finished figure were paid; a restart at its level end must not pay again.
  bool IsCongratsCollected() const;
  void SetIsCongratsCollected(bool on);
  int TotalEmployeeUnlocked() const;
  void SetTotalEmployeeUnlocked(int workers);
  int PrestigeIndex() const;
  void SetPrestigeIndex(int index);
  int CurrentLevel() const;
  void SetCurrentLevel(int level);
  int CurrentPrestigeBonusPercent() const;
  void SetCurrentPrestigeBonusPercent(int percent);
  static int BoosterPermanentState();
  static void SetBoosterPermanentState(int state);

  // "TimeToUpgrade" + timer: the three price divisors.
  void TimeToUpgrade(std::string_view timer, float value);
  float TimeToUpgrade(std::string_view timer) const;
  // "MultiplyFactor" + nameOfFactor: the three upgrade levels.
  void MultiplyFactor(std::string_view nameOfFactor, int value);
  int MultiplyFactor(std::string_view nameOfFactor) const;

  const char* DescribedName() const override { return "DataManager"; }
  void Describe(nlohmann::json& out) const override;

 private:
  static SettingsStore& Store();
  void Save();
  bool SavedProgressExists() const;
  // Once a run, before anything loads: saved progress that cannot be read, a start flag that
  // would start over saved progress, or less progress than the newest backup makes the store
  // count as damaged, so the newest good backup is offered and no backup is kept meanwhile.
  void CheckAtStart();

  float _sinceSave = 0;
  bool _levelPositionSound = true;
};

}  // namespace kindling
