/*
 * Changes the player's money and gems and works out the workers' current speed. A reward is added
 * at once or through a count-up, a sequence that waits and then credits a growing share of the
 * amount frame by frame from a slot in a fixed array. Several count-ups and outside changes can
 * overlap, because a step first takes whatever else moved the total into its base. The ledger gets
 * the amount when the reward is given, so the steps and the settling record nothing. Until a
 * count-up ends, the total lacks its uncredited part, which SettleCountUps pays out and
 * MoneyWithOwed and GemsWithOwed add on.
 */
#include "core/game_manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/economy_boosters.hpp"
#include "core/economy_screen.hpp"
#include "core/event_manager_script.hpp"
#include "core/money_state.hpp"
#include "core/saturating.hpp"
#include "core/statistics.hpp"
#include "platform/app/app.hpp"

namespace kindling {
namespace {

double GameTime() { return App::Current().clock.Time(); }

// The slot is not claimed here: it stays free until the caller sets active. With none free, index
// is left at N and must not be used.
template <class CountUp, std::size_t N>
CountUp* FreeSlot(std::array<CountUp, N>& slots, std::size_t& index) {
  for (index = 0; index < N; ++index) {
    if (!slots[index].active) return &slots[index];
  }
  return nullptr;
}

}  // namespace

void GameManager::OnDestroyed() {
  ProgressSave::Leave(*this);
  ReleaseInstance(*this);
}

// Pays one stick at once, without a count-up. The golden factor is read anew here, so a booster
// that starts or ends counts from the next stick. An earning of 10 with permanent factor 2, golden
// 4 and prestige 3 pays 240.
void GameManager::UpdateMoney() {
  _goldenWaterEarningFactor =
      EconomyBoosters::Current && EconomyBoosters::Current->IsGoldenWaterBoosterActive() ? 4 : 1;
  const Money reward = currentEarningAmount * static_cast<float>(permanentEarningFactor) *
                       static_cast<float>(_goldenWaterEarningFactor) * static_cast<float>(_prestigeEarningFactor);
  _rewardMoney = reward;
  totalMoney = totalMoney + reward;
  Record(reward.Purge(), 0, {"stick"});
  if (Statistics::Instance) Statistics::Instance->StickLaid(reward);
  EventManagerScript::MoneyUpdateCalled();
  EventManagerScript::WellMoneyUpdatedCalled();
}

// With no open ledger the entry is dropped, not kept for later. Zero amounts leave no entry, so
// callers can pass 0 for the currency they don't touch.
void GameManager::Record(double money, int gems, LedgerNote note) {
  if (Ledger* ledger = Ledger::Instance; ledger && ledger->IsOpen()) {
    if (money != 0) ledger->RecordMoney(money, note);
    if (gems != 0) ledger->RecordGems(gems, note);
  }
}

void GameManager::UpdateMoney(Money money, LedgerNote note) {
  if (Statistics::Instance) Statistics::Instance->MoneyEarned(money);
  CoinsAddAmount(money, 1.0f, note);
  EventManagerScript::MoneyUpdateCalled();
  if (EconomyScreen::Current) EconomyScreen::Current->ShowCoinParticle();
}

void GameManager::UpdateMoneyInstant(Money money, LedgerNote note) {
  if (Statistics::Instance) Statistics::Instance->MoneyEarned(money);
  totalMoney = totalMoney + money;
  Record(money.Purge(), 0, note);
  EventManagerScript::MoneyUpdateCalled();
}

bool GameManager::CanCountUp() const { return IsActive() && App::CurrentOrNull() != nullptr; }

void GameManager::CoinsAddAmount(Money addMoney, float invokeDuration, LedgerNote note) {
  // Recorded before the paths split, so the reward is entered once whether it counts up or is
  // added directly.
  Record(addMoney.Purge(), 0, note);
  std::size_t slot = 0;
  MoneyCountUp* countUp = CanCountUp() ? FreeSlot(_moneyCountUps, slot) : nullptr;
  if (!countUp) {
    // No sequence can run (switched off, or too many at once): the reward still counts.
    totalMoney = totalMoney + addMoney;
    EventManagerScript::MoneyUpdateCalled();
    return;
  }
  *countUp = MoneyCountUp{};
  countUp->amount = addMoney.Purge();
  // The serial tells this count-up from a later one in the same slot. A sequence still waiting
  // when SettleCountUps frees its slot finds another number there and ends, instead of driving the
  // newcomer.
  countUp->serial = ++_countUpSerial;
  countUp->active = true;
  StartSequence(RunMoneyCountUp(slot, countUp->serial, invokeDuration));
}

Sequence GameManager::RunMoneyCountUp(std::size_t slot, std::uint32_t serial, float delay) {
  MoneyCountUp& countUp = _moneyCountUps[slot];
  // Checked after each wait, since the slot may have been settled or reused while the sequence was
  // suspended.
  const auto mine = [&] { return countUp.active && countUp.serial == serial; };
  co_await WaitFor(delay);
  if (!mine()) co_return;
  // Taken after the delay, so that money earned or spent during the wait is already in the base.
  countUp.base = totalMoney.Purge();
  countUp.lastWritten = countUp.base;
  countUp.started = true;
  const double start = GameTime();
  for (;;) {
    co_await NextFrame();
    if (!mine()) co_return;
    const double progress = std::min(1.0, (GameTime() - start) / kMoneyCountUpSeconds);
    StepMoneyCountUp(countUp, progress);
    if (progress >= 1.0) {
      countUp.active = false;
      co_return;
    }
  }
}

// Base 100, amount 50, halfway: the total is 125. If 20 is then spent, leaving 105, the next step
// at 0.6 moves the base to 100 + (105 - 125) = 80, credits 30 and writes 110. Another count-up's
// step is absorbed in the same way.
void GameManager::StepMoneyCountUp(MoneyCountUp& countUp, double progress) {
  // Whatever changed the total since the last step belongs to the base, so it is kept.
  countUp.base += totalMoney.Purge() - countUp.lastWritten;
  countUp.credited = progress >= 1.0 ? countUp.amount : countUp.amount * progress;
  totalMoney = Money(countUp.base + countUp.credited);
  // Read back from the total rather than from the sum, so a difference made by storing it as Money
  // is not taken for an outside change.
  countUp.lastWritten = totalMoney.Purge();
  EventManagerScript::MoneyUpdateCalled();
}

void GameManager::UpdateDiamonds(int diamonds, LedgerNote note) {
  if (EconomyScreen::Current) EconomyScreen::Current->ShowMoveAbleGems();
  UpdateDiamond(diamonds, 0.75f, note);
}

void GameManager::UpdateDiamond(int addGems, float invokeDuration, LedgerNote note) {
  std::size_t slot = 0;
  GemCountUp* countUp = CanCountUp() ? FreeSlot(_gemCountUps, slot) : nullptr;
  if (!countUp) {
    const int before = totalDiamonds;
    totalDiamonds = SaturatingAdd(totalDiamonds, addGems);
    // The ledger gets what the total really moved by, which is less than addGems if the sum is
    // capped.
    Record(0, totalDiamonds - before, note);
    if (EconomyScreen::Current) EconomyScreen::Current->UpdateGems();
    return;
  }
  Record(0, addGems, note);
  *countUp = GemCountUp{};
  countUp->amount = addGems;
  countUp->serial = ++_countUpSerial;
  countUp->active = true;
  StartSequence(RunGemCountUp(slot, countUp->serial, invokeDuration));
}

Sequence GameManager::RunGemCountUp(std::size_t slot, std::uint32_t serial, float delay) {
  GemCountUp& countUp = _gemCountUps[slot];
  const auto mine = [&] { return countUp.active && countUp.serial == serial; };
  co_await WaitFor(delay);
  if (!mine()) co_return;
  countUp.base = totalDiamonds;
  countUp.lastWritten = totalDiamonds;
  countUp.started = true;
  const double start = GameTime();
  for (;;) {
    co_await NextFrame();
    if (!mine()) co_return;
    const double progress = std::min(1.0, (GameTime() - start) / kGemCountUpSeconds);
    StepGemCountUp(countUp, progress);
    if (progress >= 1.0) {
      countUp.active = false;
      co_return;
    }
  }
}

void GameManager::StepGemCountUp(GemCountUp& countUp, double progress) {
  countUp.base = SaturatingAdd(countUp.base, SaturatingAdd(totalDiamonds, -countUp.lastWritten));
  // Rounded from the whole amount at each step, so rounding errors don't add up: 5 gems give 3 at
  // halfway and exactly 5 at the end.
  countUp.credited = static_cast<int>(std::lround(countUp.amount * progress));
  totalDiamonds = SaturatingAdd(countUp.base, countUp.credited);
  countUp.lastWritten = totalDiamonds;
  if (EconomyScreen::Current) EconomyScreen::Current->UpdateGems();
}

// Spending during a gem count-up is kept, because the next step takes the drop into its base. The
// ledger entry is the signed change, negative for gems spent.
void GameManager::DetectDiamonds(int diamonds, LedgerNote note) {
  const int before = totalDiamonds;
  totalDiamonds = SaturatingAdd(totalDiamonds, -diamonds);
  Record(0, totalDiamonds - before, note);
  if (EconomyScreen::Current) EconomyScreen::Current->UpdateGems();
}

void GameManager::ClearNegativeMoney() {
  if (totalMoney.value >= 0) return;
  // The entry is the positive amount that brings the total up to zero: -30 is recorded as +30.
  Record(-totalMoney.Purge(), 0, {"negative money cleared"});
  totalMoney = Money();
}

void GameManager::SettleCountUps() {
  bool money = false;
  for (MoneyCountUp& countUp : _moneyCountUps) {
    if (!countUp.active) continue;
    // Clearing active makes the sequence end when it resumes, so the rest is not paid twice. Of an
    // amount of 50 with 30 credited, only 20 is added, as the 30 is already in the total.
    countUp.active = false;
    const double owed = countUp.amount - countUp.credited;
    if (owed != 0) totalMoney = totalMoney + Money(owed);
    money = true;
  }
  bool gems = false;
  for (GemCountUp& countUp : _gemCountUps) {
    if (!countUp.active) continue;
    countUp.active = false;
    totalDiamonds = SaturatingAdd(totalDiamonds, countUp.amount - countUp.credited);
    gems = true;
  }
  if (money) EventManagerScript::MoneyUpdateCalled();
  if (gems && EconomyScreen::Current) EconomyScreen::Current->UpdateGems();
}

// Gives the total SettleCountUps would leave, but changes nothing, and the count-ups run on.
Money GameManager::MoneyWithOwed() const {
  double owed = 0;
  for (const MoneyCountUp& countUp : _moneyCountUps) {
    if (countUp.active) owed += countUp.amount - countUp.credited;
  }
  return owed == 0 ? totalMoney : totalMoney + Money(owed);
}

int GameManager::GemsWithOwed() const {
  int gems = totalDiamonds;
  for (const GemCountUp& countUp : _gemCountUps) {
    if (countUp.active) gems = SaturatingAdd(gems, countUp.amount - countUp.credited);
  }
  return gems;
}

// With employeeSpeed 2, booster 3 and tempBoosterFactor 1.5 the current speed is 9. The
// isBoostEnable set here is separate from _boostEnable, the flag SetBooster checks.
void GameManager::UpdateBooster(int newBooster) {
  isBoostEnable = true;
  boostFactor = static_cast<float>(newBooster);
  currentSpeed = employeeSpeed * static_cast<float>(newBooster) * tempBoosterFactor;
  if (EconomyBoosters::Current) {
    // The longest int needs 11 characters, so with the x and the terminator 13 bytes are used and
    // length stays within the buffer.
    char label[16];
    const int length = std::snprintf(label, sizeof label, "x%d", newBooster);
    EconomyBoosters::Current->ShowMultiplierText(std::string_view(label, static_cast<std::size_t>(length)));
  }
}

void GameManager::SetBooster(float bf) {
  // A shop booster outranks tapping.
  if (_boostEnable) return;
  boostFactor = bf;
  tapSpeedBooster = bf;
  currentSpeed = employeeSpeed * bf * tempBoosterFactor;
}

// currentSpeed is a stored product, so this has to run after tempBoosterFactor changes, or the old
// speed stays in force.
void GameManager::UpdateTempBooster() { currentSpeed = employeeSpeed * boostFactor * tempBoosterFactor; }

void GameManager::Describe(nlohmann::json& out) const {
  out["totalMoney"] = DescribeMoney(totalMoney);
  out["totalDiamonds"] = totalDiamonds;
  out["boostFactor"] = boostFactor;
  out["decreaseFactor"] = decreaseFactor;
  out["minimumFactor"] = minimumFactor;
  out["isBoostEnable"] = isBoostEnable;
  out["earningIndex"] = earningIndex;
  out["timeToUpdateEarningFactor"] = timeToUpdateEarningFactor;
  out["startingEarningUpgradePrice"] = DescribeMoney(startingEarningUpgradePrice);
  out["currentEarningUpgradePrice"] = DescribeMoney(currentEarningUpgradePrice);
  out["currentEarningAmount"] = DescribeMoney(currentEarningAmount);
  out["additionAmountOnUpgrade"] = DescribeMoney(additionAmountOnUpgrade);
  out["speedIndex"] = speedIndex;
  out["employeeSpeed"] = employeeSpeed;
  out["currentSpeed"] = currentSpeed;
  out["employeeSpeedUpgradeValue"] = employeeSpeedUpgradeValue;
  out["employeeMaxSpeed"] = employeeMaxSpeed;
  out["timeToUpdateSpeedFactor"] = timeToUpdateSpeedFactor;
  out["startingSpeedUpgradePrice"] = DescribeMoney(startingSpeedUpgradePrice);
  out["currentSpeedUpgradePrice"] = DescribeMoney(currentSpeedUpgradePrice);
  out["isSpeedMax"] = isSpeedMax;
  out["countIndex"] = countIndex;
  out["timeToUpdateCountFactor"] = timeToUpdateCountFactor;
  out["startingEmployeeCountUpgradePrice"] = DescribeMoney(startingEmployeeCountUpgradePrice);
  out["currentEmployeeCountPrice"] = DescribeMoney(currentEmployeeCountPrice);
  out["isEmployeeCountMax"] = isEmployeeCountMax;
  out["_totalEmployeesUnlocked"] = _totalEmployeesUnlocked;
  out["_goldenWaterEarningFactor"] = _goldenWaterEarningFactor;
  out["_prestigeEarningFactor"] = _prestigeEarningFactor;
  out["permanentEarningFactor"] = permanentEarningFactor;
  out["_multiplyFactor"] = _multiplyFactor;
  out["_rewardMoney"] = DescribeMoney(_rewardMoney);
  out["tempBoosterFactor"] = tempBoosterFactor;
  out["tapSpeedBooster"] = tapSpeedBooster;
  out["_upgMaxIndex"] = _upgMaxIndex;
  out["_upgradeTimeHireArray"] = _upgradeTimeHireArray;
  out["_upgradeTimeSpeedArray"] = _upgradeTimeSpeedArray;
  out["_upgradeTimeProfitArray"] = _upgradeTimeProfitArray;
  out["IsBoostEnable"] = _boostEnable;
  out["IsTap"] = _tap;
  out["IsEarningBoostEnable"] = _earningBoostEnable;
  out["IsWellBoostEnable"] = _wellBoostEnable;
  out["TempSpeedBooster"] = _tempSpeedBooster;
  out["IsLevelIsCompleted"] = _levelIsCompleted;
  out["IsCamAllowToRotate"] = _camAllowToRotate;
  out["currentLevel"] = currentLevel;
  out["currentLoadLevel"] = currentLoadLevel;
  out["currentPlayingLevelString"] = currentPlayingLevelString;
  out["currentLevelState"] = CurrentLevelStateName(currentLevelState);
  out["isFireButtonAlreadyClick"] = isFireButtonAlreadyClick;
  out["isCongratsCollected"] = isCongratsCollected;
  out["isHiring"] = isHiring;
  out["particleCounter"] = particleCounter;
  out["poofCounter"] = poofCounter;
  out["pickUpCounter"] = pickUpCounter;
  out["dataLoaded"] = _dataLoaded;
  // Includes count-ups still in their delay. At 0, totalMoney and totalDiamonds above have nothing
  // owed to them.
  int countUps = 0;
  for (const MoneyCountUp& c : _moneyCountUps) countUps += c.active ? 1 : 0;
  for (const GemCountUp& c : _gemCountUps) countUps += c.active ? 1 : 0;
  out["runningCountUps"] = countUps;
}

}  // namespace kindling
