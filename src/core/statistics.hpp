#pragma once
#include <array>
#include <cstdint>

#include "core/money.hpp"
#include "core/progress_save.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/shared_instance.hpp"
#include "platform/time/date_time.hpp"
#include "scenes/levels/current_level_state.hpp"

namespace kindling {

// What the player has done over the whole game: sticks laid, pictures completed by kind, money
// earned, the best earning of one stick, upgrades bought, time played and the first start. Kept
// with the progress (a progress save writes it with the money of the same moment) and loaded,
// each value checked, when the game screen starts. Counters stop at the int limit.
class Statistics : public Component, public ProgressWriter, public SharedInstance<Statistics> {
 public:
  static constexpr int kKinds = 5;  // the five kinds of CurrentLevelState, in their order
  // Store keys: ints, amounts (JSON text) and the first start as round-trip date-time text.
  static constexpr const char* kSticksLaidKey = "StatisticsSticksLaid";
  static constexpr std::array<const char*, kKinds> kPicturesKeys = {
      "StatisticsPicturesSticks", "StatisticsPicturesRockets", "StatisticsPicturesNails",
      "StatisticsPicturesCandles", "StatisticsPicturesJigsaws"};
  static constexpr const char* kMoneyEarnedKey = "StatisticsMoneyEarned";
  static constexpr const char* kBestStickKey = "StatisticsBestStickEarning";
  static constexpr const char* kUpgradesKey = "StatisticsUpgradesBought";
  static constexpr const char* kPlaySecondsKey = "StatisticsPlaySeconds";
  // The part of a second beyond the whole ones, from 0 up to 1; missing in older stores.
  static constexpr const char* kPlaySecondsFractionKey = "StatisticsPlaySecondsFraction";
  static constexpr const char* kFirstStartKey = "StatisticsFirstStart";

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;
  void WriteProgress(DataManager& data) override;

  // A laid stick and what it paid.
  void StickLaid(const Money& earning);
  // Money credited otherwise: rewards (level-up, offline, visitor), time warps.
  void MoneyEarned(const Money& amount);
  void PictureCompleted(CurrentLevelState kind);
  void UpgradeBought();

  int SticksLaid() const { return _sticksLaid; }
  int PicturesCompleted(CurrentLevelState kind) const;
  int PicturesCompleted() const;
  const Money& MoneyEarnedInTotal() const { return _moneyEarned; }
  const Money& BestStickEarning() const { return _bestStick; }
  int UpgradesBought() const { return _upgrades; }
  // Real seconds with the game screen up.
  double PlaySeconds() const { return _playSeconds; }
  double SecondsSinceFirstStart() const;

  const char* DescribedName() const override { return "Statistics"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Load();

  int _sticksLaid = 0;
  std::array<int, kKinds> _pictures{};
  Money _moneyEarned;
  Money _bestStick;
  int _upgrades = 0;
  double _playSeconds = 0;
  DateTime _firstStart;
};

}  // namespace kindling
