/*
 * Keeps the player's running totals in memory, loading them from the store when the component is
 * created and adding to them as the game reports events. Nothing is stored at the moment of an
 * event: the totals reach the store when WriteProgress is called, which sets the values and leaves
 * saving the store to others. Only the component that claims the shared instance loads and joins
 * the progress save.
 */
#include "core/statistics.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/data_manager.hpp"
#include "core/forward_clock.hpp"
#include "core/money_state.hpp"
#include "core/saturating.hpp"
#include "core/stored_range.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

// Keeps only the value and drops the read state, so a missing count and an unreadable one both
// start at 0.
int StoredCount(const SettingsStore& store, const char* key) { return ReadProgressInt(store, key, 0).value; }

// Amounts the game adds up from earnings: finite and not negative.
Money StoredAmount(const SettingsStore& store, const char* key) {
  if (!store.HasKey(key)) return Money();
  const std::optional<Money> stored = Money::FromJson(store.GetString(key));
  if (!stored) return Money();
  // The upper limit is the full value of the largest amount, so a total that has grown that far
  // still loads.
  return StoredInRange(key, *stored, 0.0, LargestAmount().Purge(), Money());
}

}  // namespace

void Statistics::OnCreated() {
  if (!ClaimInstance(*this)) return;
  // Loading comes before joining: a progress save that reached this component first would write
  // its zero counters over the stored ones. Without a DataManager the totals still count in memory
  // but are not joined to the save.
  Load();
  if (DataManager::Instance) ProgressSave::Join(*this);
}

void Statistics::OnDestroyed() {
  // Runs also for a component that lost the claim or never joined, so leaving and releasing must
  // both accept that.
  ProgressSave::Leave(*this);
  ReleaseInstance(*this);
}

void Statistics::Load() {
  App& app = App::Current();
  const SettingsStore& store = app.Store();
  _sticksLaid = StoredCount(store, kSticksLaidKey);
  for (int kind = 0; kind < kKinds; ++kind) _pictures[kind] = StoredCount(store, kPicturesKeys[kind]);
  _moneyEarned = StoredAmount(store, kMoneyEarnedKey);
  _bestStick = StoredAmount(store, kBestStickKey);
  _upgrades = StoredCount(store, kUpgradesKey);
  // Joins the two stored parts again: 125 whole seconds and a fraction of 0.25 give 125.25. A
  // store without the fraction adds 0.
  _playSeconds = StoredCount(store, kPlaySecondsKey) +
                 static_cast<double>(ReadProgressFloat(store, kPlaySecondsFractionKey, 0.0f).value);

  // A first start that cannot be read starts the count again now; one ahead of the clock is
  // kept (the clock was set back) unless a wrong clock wrote it (the forward clock's rule).
  if (store.HasKey(kFirstStartKey)) {
    const std::string text = store.GetString(kFirstStartKey);
    if (const std::optional<DateTime> stored = ParseRoundTrip(text)) {
      _firstStart = ForwardClock::Read(*stored);
      return;
    }
    Log::Warning("Saved " + std::string(kFirstStartKey) + " = \"" + text + "\" is no date-time, using now");
  }
  // Reached both when the key is missing and when its text could not be parsed.
  _firstStart = ForwardClock::Now();
}

// The total is a double because frames are tiny beside it: at 1,000,000 s a float moves in steps
// of 0.0625, so adding a 0.016 s frame would change nothing.
void Statistics::OnFrame() { _playSeconds += App::Current().clock.RealDeltaTime(); }

void Statistics::WriteProgress(DataManager& data) {
  SettingsStore& store = App::Current().Store();
  store.SetInt(kSticksLaidKey, _sticksLaid);
  for (int kind = 0; kind < kKinds; ++kind) store.SetInt(kPicturesKeys[kind], _pictures[kind]);
  data.SetAmount(kMoneyEarnedKey, _moneyEarned);
  data.SetAmount(kBestStickKey, _bestStick);
  store.SetInt(kUpgradesKey, _upgrades);
  // Whole seconds, and the part of a second beside them: each level and each start reads the
  // time back, so a dropped fraction would be lost at every one.
  const double whole = std::min(std::floor(_playSeconds), static_cast<double>(kMaxInt));
  // The cap above keeps this cast within int; converting a larger double would be undefined. At
  // the cap the fraction is written as 0, since what lies beyond it could be far more than one
  // second.
  store.SetInt(kPlaySecondsKey, static_cast<int>(whole));
  store.SetFloat(kPlaySecondsFractionKey, whole == kMaxInt ? 0.0f : static_cast<float>(_playSeconds - whole));
  std::array<char, kRoundTripLength> text;
  store.SetString(kFirstStartKey, RoundTripChars(_firstStart, text));
}

void Statistics::StickLaid(const Money& earning) {
  _sticksLaid = SaturatingAdd(_sticksLaid, 1);
  // The earning is added to the total here, so a caller that also reports it through MoneyEarned
  // would count it twice.
  MoneyEarned(earning);
  if (Money::Greater(earning, _bestStick)) _bestStick = earning;
}

void Statistics::MoneyEarned(const Money& amount) {
  // Zero, negative and NaN amounts are ignored, so the total never falls.
  if (amount.value > 0) _moneyEarned = _moneyEarned + amount;
}

void Statistics::PictureCompleted(CurrentLevelState kind) {
  const auto index = static_cast<int>(kind);
  // A kind outside the known ones is ignored rather than written past the array.
  if (index >= 0 && index < kKinds) _pictures[index] = SaturatingAdd(_pictures[index], 1);
}

void Statistics::UpgradeBought() { _upgrades = SaturatingAdd(_upgrades, 1); }

int Statistics::PicturesCompleted(CurrentLevelState kind) const {
  const auto index = static_cast<int>(kind);
  return index >= 0 && index < kKinds ? _pictures[index] : 0;
}

int Statistics::PicturesCompleted() const {
  int total = 0;
  // Each count fits an int but their sum may not, so the total also stops at the limit.
  for (int count : _pictures) total = SaturatingAdd(total, count);
  return total;
}

double Statistics::SecondsSinceFirstStart() const {
  return ForwardClock::SecondsSince(_firstStart);
}

void Statistics::Describe(nlohmann::json& out) const {
  out["sticksLaid"] = _sticksLaid;
  nlohmann::json pictures = nlohmann::json::object();
  for (int kind = 0; kind < kKinds; ++kind) {
    // The index is turned back into the enum for its name, which relies on the kinds being
    // numbered from 0 in array order.
    pictures[std::string(CurrentLevelStateName(static_cast<CurrentLevelState>(kind)))] = _pictures[kind];
  }
  out["picturesCompleted"] = std::move(pictures);
  out["moneyEarned"] = DescribeMoney(_moneyEarned);
  out["bestStickEarning"] = DescribeMoney(_bestStick);
  out["upgradesBought"] = _upgrades;
  out["playSeconds"] = _playSeconds;
  out["firstStart"] = FormatRoundTrip(_firstStart);
  out["secondsSinceFirstStart"] = SecondsSinceFirstStart();
}

}  // namespace kindling
