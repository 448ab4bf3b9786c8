// The three upgrade tracks of the game manager: paid and advertisement upgrades, their prices,
// the price numerators from the tunables, and the pick of the costliest upgrade.
#include <algorithm>
#include <charconv>
#include <string>

#include "core/economy_roster.hpp"
#include "core/event_manager_script.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "core/saturating.hpp"
#include "core/statistics.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

// Numerators used when a track's list has nothing usable.
constexpr int kFallbackProfitTime = 60;
constexpr int kFallbackSpeedTime = 90;
constexpr int kFallbackHireTime = 120;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The entry for `level` (1-based), held to the list's ends; the fallback for an empty list.
int NumeratorFor(const std::vector<int>& list, int level, int fallback) {
  if (list.empty()) return fallback;
  const int last = static_cast<int>(list.size()) - 1;
  return list[static_cast<std::size_t>(std::clamp(level - 1, 0, last))];
}

// The roster's cap on workers; none while there is no roster.
bool AtWorkerCap(int workers) {
  return EconomyRoster::Current && workers >= EconomyRoster::Current->MaxEmployeesSpawn();
}

// A paid upgrade, for the player's statistics.
void CountPurchase() {
  if (Statistics::Instance) Statistics::Instance->UpgradeBought();
}

}  // namespace

void GameManager::ParseUpgradeTimes(std::string_view text, std::string_view listName, std::vector<int>& out) {
  out.clear();
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view entry = Trim(text.substr(0, comma));
    int value = 0;
    const char* end = entry.data() + entry.size();
    const auto [stop, error] = std::from_chars(entry.data(), end, value);
    // Zero would make an upgrade free and a negative one would pay for buying it.
    if (!entry.empty() && error == std::errc() && stop == end && value > 0) {
      out.push_back(value);
    } else {
      Log::Warning(std::string("Skipping an upgrade time that is not a positive whole number in ") +
                   std::string(listName) + ": \"" + std::string(entry) + "\"");
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
}

void GameManager::ReadUpgradeTimeLists() {
  const Preferences& preferences = Preferences::Instance();
  ParseUpgradeTimes(preferences.upgrade_time_hire_string, "upgrade_time_hire_string", _upgradeTimeHireArray);
  ParseUpgradeTimes(preferences.upgrade_time_speed_string, "upgrade_time_speed_string", _upgradeTimeSpeedArray);
  ParseUpgradeTimes(preferences.upgrade_time_profit_string, "upgrade_time_profit_string", _upgradeTimeProfitArray);
}

// The game manager writes the numerators directly: a list's 0 is its own choice, not a remote
// value to ignore.
void GameManager::SetHireUpgradeTime() {
  Preferences::Instance().upgrade_time_seconds_hiring = NumeratorFor(_upgradeTimeHireArray, countIndex, kFallbackHireTime);
}

void GameManager::SetSpeedUpgradeTime() {
  Preferences::Instance().upgrade_time_seconds_speed = NumeratorFor(_upgradeTimeSpeedArray, speedIndex, kFallbackSpeedTime);
}

void GameManager::SetProfitUpgradeTime() {
  Preferences::Instance().upgrade_time_seconds_profit =
      NumeratorFor(_upgradeTimeProfitArray, earningIndex, kFallbackProfitTime);
}

void GameManager::ShrinkDivisor(float& divisor) const {
  if (divisor > minimumFactor) divisor = divisor - decreaseFactor;
}

// Every price is the base earning times the track's level times numerator / divisor, the
// factor in 32-bit float as the prices have always been balanced.
Money GameManager::NextPrice(int level, int numerator, float divisor) {
  _multiplyFactor = static_cast<float>(numerator) / divisor;
  return Money::Multiply(Money::Multiply(currentEarningAmount, static_cast<double>(level)),
                         static_cast<double>(_multiplyFactor));
}

void GameManager::UpdateEmployeeEarning() {
  const int level = earningIndex;
  ShrinkDivisor(timeToUpdateEarningFactor);
  totalMoney = totalMoney - currentEarningUpgradePrice;
  Record(-currentEarningUpgradePrice.Purge(), 0, {"profit upgrade"});
  CountPurchase();
  currentEarningUpgradePrice =
      NextPrice(level, Preferences::Instance().upgrade_time_seconds_profit, timeToUpdateEarningFactor);
  currentEarningAmount = currentEarningAmount + additionAmountOnUpgrade;
  earningIndex = SaturatingAdd(level, 1);
  SetProfitUpgradeTime();
  EventManagerScript::MoneyUpdateCalled();
}

void GameManager::UpdateEmployeeSpeed() {
  if (employeeSpeed >= employeeMaxSpeed) {
    isSpeedMax = true;
    return;
  }
  const int level = speedIndex;
  totalMoney = totalMoney - currentSpeedUpgradePrice;
  Record(-currentSpeedUpgradePrice.Purge(), 0, {"speed upgrade"});
  CountPurchase();
  employeeSpeed += employeeSpeedUpgradeValue;
  // The temporary booster's factor comes back with UpdateTempBooster.
  currentSpeed = employeeSpeed * boostFactor;
  currentSpeedUpgradePrice = NextPrice(level, Preferences::Instance().upgrade_time_seconds_speed, timeToUpdateSpeedFactor);
  speedIndex = SaturatingAdd(level, 1);
  ShrinkDivisor(timeToUpdateSpeedFactor);
  SetSpeedUpgradeTime();
  EventManagerScript::MoneyUpdateCalled();
}

void GameManager::UpdateEmployeeCount() {
  if (AtWorkerCap(_totalEmployeesUnlocked)) {
    isEmployeeCountMax = true;
    return;
  }
  const int level = countIndex;
  totalMoney = totalMoney - currentEmployeeCountPrice;
  Record(-currentEmployeeCountPrice.Purge(), 0, {"hire"});
  CountPurchase();
  GetEmployee();
  currentEmployeeCountPrice = NextPrice(level, Preferences::Instance().upgrade_time_seconds_hiring, timeToUpdateCountFactor);
  countIndex = SaturatingAdd(level, 1);
  ShrinkDivisor(timeToUpdateCountFactor);
  _totalEmployeesUnlocked = SaturatingAdd(_totalEmployeesUnlocked, 1);
  if (AtWorkerCap(_totalEmployeesUnlocked)) isEmployeeCountMax = true;
  SetHireUpgradeTime();
  // No money event: the hire button refreshes the money display itself.
}

void GameManager::UpdateEmployeeEarningWithAd() {
  currentEarningAmount = currentEarningAmount + additionAmountOnUpgrade;
  earningIndex = SaturatingAdd(earningIndex, 1);
  SetProfitUpgradeTime();
}

void GameManager::UpdateEmployeeSpeedWithAd() {
  if (employeeSpeed >= employeeMaxSpeed) {
    isSpeedMax = true;
    return;
  }
  employeeSpeed += employeeSpeedUpgradeValue;
  speedIndex = SaturatingAdd(speedIndex, 1);
  currentSpeed = employeeSpeed * boostFactor;
  SetSpeedUpgradeTime();
}

void GameManager::UpdateEmployeeCountWithAd() {
  if (AtWorkerCap(_totalEmployeesUnlocked)) {
    isEmployeeCountMax = true;
    return;
  }
  GetEmployee();
  countIndex = SaturatingAdd(countIndex, 1);
  _totalEmployeesUnlocked = SaturatingAdd(_totalEmployeesUnlocked, 1);
  if (AtWorkerCap(_totalEmployeesUnlocked)) isEmployeeCountMax = true;
  SetHireUpgradeTime();
}

void GameManager::GetEmployee() {
  if (EconomyRoster::Current) EconomyRoster::Current->SpawnEmployee(1);
}

Money GameManager::GetEmployeeCountPrice() const { return isEmployeeCountMax ? Money() : currentEmployeeCountPrice; }

Money GameManager::GetEmployeeSpeedPrice() const { return isSpeedMax ? Money() : currentSpeedUpgradePrice; }

int GameManager::UpgradeMaxPriceIndex() {
  const Money hire = currentEmployeeCountPrice;
  const Money speed = currentSpeedUpgradePrice;
  const Money profit = currentEarningUpgradePrice;
  const Money hireOnOffer = GetEmployeeCountPrice();
  const Money speedOnOffer = GetEmployeeSpeedPrice();
  if (Money::CanMinus(hire, profit) && Money::CanMinus(hire, speedOnOffer) && !isEmployeeCountMax) {
    _upgMaxIndex = 0;
  } else if (Money::CanMinus(speed, hireOnOffer) && Money::CanMinus(speed, profit) && !isSpeedMax) {
    _upgMaxIndex = 1;
  } else if (Money::CanMinus(profit, hireOnOffer) && Money::CanMinus(profit, speedOnOffer)) {
    _upgMaxIndex = 2;
  } else {
    _upgMaxIndex = 3;
  }
  return _upgMaxIndex;
}

Money GameManager::GetUpgradesAverage() const {
  return Money::Division(currentEmployeeCountPrice + currentSpeedUpgradePrice + currentEarningUpgradePrice, 3.0);
}

}  // namespace kindling
