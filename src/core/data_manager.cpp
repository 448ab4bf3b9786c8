#include "core/data_manager.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "core/forward_clock.hpp"
#include "core/money_state.hpp"
#include "core/preferences.hpp"
#include "core/preferences_state.hpp"
#include "core/progress_save.hpp"
#include "core/progress_measure.hpp"
#include "core/save_backup.hpp"
#include "core/save_code_keys.hpp"
#include "core/stored_range.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

// Saved games are found under these exact texts, trailing underscores included; changing one makes
// the stored value read as missing.
constexpr const char* kDefaultMoney = "DefaultMoney__";
constexpr const char* kTotalMoney = "TotalMoney";
constexpr const char* kTotalDiamonds = "TotalDiamonds_";
constexpr const char* kIsBoosterAvailable = "IsBoosterAvailable";
constexpr const char* kIsEarningBoostEnable = "IsEarningBoostEnable";
constexpr const char* kIsWellBoostEnable = "IsWellBoostEnable";
constexpr const char* kEarningUpgradeAmount = "EmployeeEarningUpgradeAmount";
constexpr const char* kSpeedUpgradeAmount = "EmployeeSpeedUpgradeAmount";
constexpr const char* kCountUpgradeAmount = "EmployeeCountUpgradeAmount";
constexpr const char* kCurrentEarningAmount = "EmployeeCurrentEarningAmount";
constexpr const char* kEmployeeCurrentSpeed = "EmployeeCurrentSpeed";
constexpr const char* kIsFirstTimeStart = "IsFirstTimeStart";
constexpr const char* kCurrentProgressLevel = "CurrentProgressLevel";
constexpr const char* kCurrentStickIndex = "CurrentStickIndex";
constexpr const char* kIsCongratsCollected = "IsCongratsCollected";
constexpr const char* kTotalEmployeeUnlocked = "TotalEmployeeUnlocked";
constexpr const char* kPrestigeIndex = "PrestigeIndex";
constexpr const char* kCurrentLevel = "CurrentLevel";
constexpr const char* kCurrentPrestigeBonusPercent = "CurrentPrestigeBonusPercent";
constexpr const char* kBoosterPermanentState = "Booster_permanent_state";
constexpr std::string_view kTimeToUpgrade = "TimeToUpgrade";
constexpr std::string_view kMultiplyFactor = "MultiplyFactor";

// The composed keys the game uses, for the state dump.
constexpr const char* kLevelNames[] = {"SpeedIndex", "CountIndex", "EarningIndex"};
constexpr const char* kDivisorNames[] = {"timeToUpdateCountFactor", "timeToUpdateEarningFactor",
                                         "timeToUpdateSpeedFactor"};

// A prefix and a name in a fixed array: the progress save writes these keys every time.
class Composed {
 public:
  Composed(std::string_view prefix, std::string_view name) {
    _length = std::min(prefix.size() + name.size(), _text.size());
    const std::size_t fromName = _length - std::min(prefix.size(), _length);
    std::copy_n(name.begin(), fromName, std::copy_n(prefix.begin(), _length - fromName, _text.begin()));
  }
  operator std::string_view() const { return {_text.data(), _length}; }

 private:
  std::array<char, 64> _text;
  std::size_t _length;
};

// Empty both for an absent key and for text that cannot be read as an amount, so callers handle
// the two alike.
std::optional<Money> ReadAmount(const SettingsStore& store, const char* key) {
  if (!store.HasKey(key)) return std::nullopt;
  return Money::FromJson(store.GetString(key));
}

// Prices and the earning are never zero or less; the total is never negative.
constexpr double kLeastPrice = 1e-300;
constexpr int kMaxInt = std::numeric_limits<int>::max();

// Reads a price or the earning. Two roads lead to the caller's fallback: no readable value, which
// is logged here, and a value outside the range, which is left to StoredInRange.
Money AmountOr(const SettingsStore& store, const char* key, Money fallback) {
  if (std::optional<Money> stored = ReadAmount(store, key)) {
    return StoredInRange(key, *stored, kLeastPrice, LargestAmount().Purge(), fallback);
  }
  Log::Warning(std::string("Saved amount missing or unreadable, using its fallback: ") + key);
  return fallback;
}

// A non-finite amount would be stored as null and read back as nothing, losing the balance. An
// amount that overflowed is saved as the largest finite one (the player had at least that);
// not-a-number has no value to keep, so the last saved amount stays.
void WriteAmount(SettingsStore& store, const char* key, Money amount) {
  const double full = amount.Purge();
  if (std::isfinite(full)) {
    std::array<char, Money::kMaxJsonLength> text;
    store.SetString(key, amount.JsonChars(text));
    return;
  }
  static bool reported = false;
  if (!reported) {
    reported = true;
    Log::Warning(std::string("Amount ") + key + " is " + amount.ToString() +
                 (std::isnan(full) ? ": keeping the last saved amount" : ": saving the largest finite amount"));
  }
  if (std::isnan(full)) return;
  Money largest = LargestAmount();
  if (full < 0) largest.value = -largest.value;
  store.SetString(key, largest.ToJson());
}

// Every number of saved progress is read by the type and range its key has in the table of
// progress keys.
StoredRead<int> ReadInt(const SettingsStore& store, std::string_view key, int fallback) {
  return ReadProgressInt(store, key, fallback);
}
// 0 is what the loaders take for "not saved": they keep the scene's value.
float ReadFloat(const SettingsStore& store, std::string_view key) { return ReadProgressFloat(store, key, 0.0f).value; }

void WriteFlag(SettingsStore& store, const char* key, bool on) { store.SetInt(key, on ? 1 : 0); }
bool ReadFlag(const SettingsStore& store, const char* key) { return ReadInt(store, key, 0).value == 1; }

// What is wrong with the saved total, as the table of progress keys checks it: there but no
// amount the game can hold, or gone while the newest good backup has one. Empty when sound.
std::string TotalMoneyProblem(SettingsStore& store) {
  if (const std::optional<StoredValue> stored = store.Value(kTotalMoney)) {
    const std::optional<std::string> problem = CheckProgressValue(*FindProgressKey(kTotalMoney), *stored);
    return problem ? "saved TotalMoney " + *problem : std::string();
  }
  const std::optional<std::size_t> newest = SaveBackups::NewestGood(store);
  if (!newest) return {};
  const SaveCode::Progress backup = SaveBackups::List(store)[*newest].read.progress;
  const bool had = std::any_of(backup.begin(), backup.end(), [](const auto& entry) { return entry.first == kTotalMoney; });
  return had ? "saved TotalMoney is missing" : std::string();
}

}  // namespace

SettingsStore& DataManager::Store() { return App::Current().Store(); }

void DataManager::OnCreated() {
  if (!ClaimInstance(*this)) return;
  App::Current().scenes.KeepOnSceneLoad(Object());
  CheckAtStart();
  SetDefaultMoney(Money(0.0));
  Object().AddComponent<PreferencesState>();
  Object().AddComponent<ForwardClock>();
}

void DataManager::OnDestroyed() { ReleaseInstance(*this); }

void DataManager::OnFrame() {
  if (Instance != this) return;
  // Real time keeps the autosave going while game time is stopped.
  _sinceSave += App::Current().clock.RealDeltaTime();
  if (_sinceSave >= kSaveEverySeconds) Save();
}

// Saves on the way into the background only, as the system may end a paused app without calling
// OnAppQuit.
void DataManager::OnAppPause(bool paused) {
  if (!paused || Instance != this) return;
  Log::Info("Save Data On Pause");
  Save();
}

void DataManager::OnAppFocus(bool focused) {
  if (focused || Instance != this) return;
  Log::Info("Save Data On Focus Lost");
  Save();
}

void DataManager::OnAppQuit() {
  if (Instance == this) Save();
}

// Each of the four triggers comes through here, so a save on pause or lost focus also restarts the
// timer's wait.
void DataManager::Save() {
  _sinceSave = 0;
  ProgressSave::SaveProgress();
}

Money DataManager::DefaultMoney() const {
  if (std::optional<Money> stored = ReadAmount(Store(), kDefaultMoney)) return *stored;
  return Money();
}
void DataManager::SetDefaultMoney(Money amount) { WriteAmount(Store(), kDefaultMoney, amount); }

// Decoded from the store at each call. The lower bound is 0 and not kLeastPrice because an empty
// purse is a valid balance, while a price of 0 is not.
Money DataManager::TotalMoney() const {
  if (std::optional<Money> stored = ReadAmount(Store(), kTotalMoney)) {
    return StoredInRange(kTotalMoney, *stored, 0.0, LargestAmount().Purge(), DefaultMoney());
  }
  Log::Warning("Saved total missing or unreadable, using the default amount");
  return DefaultMoney();
}
void DataManager::SetTotalMoney(Money amount) { WriteAmount(Store(), kTotalMoney, amount); }

// Writes under a key of the caller's choice, with the same care for non-finite amounts as the
// named setters.
void DataManager::SetAmount(const char* key, Money amount) { WriteAmount(Store(), key, amount); }

// The caller supplies the fallback for this and the next three amounts, because this class holds
// no starting prices of its own.
Money DataManager::EmployeeEarningUpgradeAmount(Money fallback) const {
  return AmountOr(Store(), kEarningUpgradeAmount, fallback);
}
void DataManager::SetEmployeeEarningUpgradeAmount(Money amount) { WriteAmount(Store(), kEarningUpgradeAmount, amount); }
Money DataManager::EmployeeSpeedUpgradeAmount(Money fallback) const {
  return AmountOr(Store(), kSpeedUpgradeAmount, fallback);
}
void DataManager::SetEmployeeSpeedUpgradeAmount(Money amount) { WriteAmount(Store(), kSpeedUpgradeAmount, amount); }
Money DataManager::EmployeeCountUpgradeAmount(Money fallback) const {
  return AmountOr(Store(), kCountUpgradeAmount, fallback);
}
void DataManager::SetEmployeeCountUpgradeAmount(Money amount) { WriteAmount(Store(), kCountUpgradeAmount, amount); }
Money DataManager::EmployeeCurrentEarningAmount(Money fallback) const {
  return AmountOr(Store(), kCurrentEarningAmount, fallback);
}
void DataManager::SetEmployeeCurrentEarningAmount(Money amount) {
  WriteAmount(Store(), kCurrentEarningAmount, amount);
}

int DataManager::TotalDiamonds() const {
  return ReadInt(Store(), kTotalDiamonds, 0).value;
}
void DataManager::SetTotalDiamonds(int gems) { Store().SetInt(kTotalDiamonds, gems); }
bool DataManager::IsBoostEnable() const { return ReadFlag(Store(), kIsBoosterAvailable); }
void DataManager::SetIsBoostEnable(bool on) { WriteFlag(Store(), kIsBoosterAvailable, on); }
bool DataManager::IsEarningBoostEnable() const { return ReadFlag(Store(), kIsEarningBoostEnable); }
void DataManager::SetIsEarningBoostEnable(bool on) { WriteFlag(Store(), kIsEarningBoostEnable, on); }
bool DataManager::IsWellBoostEnable() const { return ReadFlag(Store(), kIsWellBoostEnable); }
void DataManager::SetIsWellBoostEnable(bool on) { WriteFlag(Store(), kIsWellBoostEnable, on); }
float DataManager::EmployeeCurrentSpeed() const { return ReadFloat(Store(), kEmployeeCurrentSpeed); }
void DataManager::SetEmployeeCurrentSpeed(float speed) { Store().SetFloat(kEmployeeCurrentSpeed, speed); }
int DataManager::IsFirstTimeStart() const {
  if (ReadInt(Store(), kIsFirstTimeStart, 0).value == 1) return 1;
  // Anything else over saved progress would start a new game over it.
  if (!SavedProgressExists()) return 0;
  Log::Warning("Saved IsFirstTimeStart is not 1 but saved progress exists: loading it");
  return 1;
}

bool DataManager::SavedProgressExists() const {
  // The total is saved from the first save on, with the flag; the rest shows any progress made.
  return Store().HasKey(kTotalMoney) || !ProgressMeasure::Of(Store()).IsFresh();
}

void DataManager::CheckAtStart() {
  SettingsStore& store = Store();
  const ProgressMeasure here = ProgressMeasure::Of(store);
  const bool loads = CheckStoredInt(store.Value(kIsFirstTimeStart), 0, 1, 0).value == 1;
  const StoredState position = CheckStoredInt(store.Value(kCurrentProgressLevel), 0, kMaxInt, 0).state;
  const std::optional<ProgressMeasure> newest =
      SaveBackups::IsChosen(store) ? std::nullopt : SaveBackups::NewestGoodMeasure(store);
  // The game saves at most the order's length (the last picture done, just before the order
  // starts again): a position past it would read as the first picture.
  const bool pastTheEnd = here.levelPosition > Preferences::Instance().LevelOrderCount();
  // Nor does a position unreadable, missing from a file that was set aside, or gone back behind
  // the newest backup's say which picture the saved sticks belong to.
  _levelPositionSound = !pastTheEnd && !(newest && here.PositionBelow(*newest)) &&
                        (position == StoredState::Good ||
                         (position == StoredState::Missing && !store.Health().damagedOnOpen));
  std::string damage;
  if (!here.unreadable.empty()) {
    damage = "saved " + here.unreadable + " cannot be read";
  } else if (pastTheEnd) {
    damage = "saved CurrentProgressLevel " + std::to_string(here.levelPosition) + " is past the level order";
  } else if (!loads && SavedProgressExists()) {
    damage = "IsFirstTimeStart would start a new game over the saved progress";
  } else if (const std::string money = loads ? TotalMoneyProblem(store) : std::string(); !money.empty()) {
    damage = money;
  } else if (newest && here.IsBelow(*newest)) {
    damage = "the saved progress (" + here.Text() + ") is less than the newest backup's (" + newest->Text() + ")";
  }
  // What an earlier start found stays until the player answers, though its traces were saved over.
  if (damage.empty()) damage = SaveBackups::KeptDamage(store);
  if (damage.empty()) return;
  Log::Error("Saved progress damaged: " + damage + "; the newest good backup is offered");
  SaveBackups::KeepDamage(store, damage);
  store.ReportDamage(damage);
}

void DataManager::SetIsFirstTimeStart(int value) { Store().SetInt(kIsFirstTimeStart, value); }
int DataManager::CurrentProgressLevel() const { return ReadInt(Store(), kCurrentProgressLevel, 0).value; }
void DataManager::SetCurrentProgressLevel(int position) { Store().SetInt(kCurrentProgressLevel, position); }
int DataManager::CurrentStickIndex() const { return ReadInt(Store(), kCurrentStickIndex, 0).value; }
void DataManager::SetCurrentStickIndex(int sticks) { Store().SetInt(kCurrentStickIndex, sticks); }
bool DataManager::IsCongratsCollected() const { return ReadFlag(Store(), kIsCongratsCollected); }
void DataManager::SetIsCongratsCollected(bool on) { WriteFlag(Store(), kIsCongratsCollected, on); }
int DataManager::TotalEmployeeUnlocked() const {
  return ReadInt(Store(), kTotalEmployeeUnlocked, 1).value;
}
void DataManager::SetTotalEmployeeUnlocked(int workers) { Store().SetInt(kTotalEmployeeUnlocked, workers); }
int DataManager::PrestigeIndex() const {
  // Every earning is multiplied by it: 0 pays nothing, a negative one charges for each stick.
  return ReadInt(Store(), kPrestigeIndex, 1).value;
}
void DataManager::SetPrestigeIndex(int index) { Store().SetInt(kPrestigeIndex, index); }
int DataManager::CurrentLevel() const {
  return ReadInt(Store(), kCurrentLevel, 0).value;
}
void DataManager::SetCurrentLevel(int level) { Store().SetInt(kCurrentLevel, level); }
int DataManager::CurrentPrestigeBonusPercent() const {
  return ReadInt(Store(), kCurrentPrestigeBonusPercent, 0).value;
}
void DataManager::SetCurrentPrestigeBonusPercent(int percent) { Store().SetInt(kCurrentPrestigeBonusPercent, percent); }
int DataManager::BoosterPermanentState() { return ReadInt(Store(), kBoosterPermanentState, 0).value; }
void DataManager::SetBoosterPermanentState(int state) { Store().SetInt(kBoosterPermanentState, state); }

void DataManager::TimeToUpgrade(std::string_view timer, float value) {
  Store().SetFloat(Composed(kTimeToUpgrade, timer), value);
}
float DataManager::TimeToUpgrade(std::string_view timer) const {
  return ReadFloat(Store(), Composed(kTimeToUpgrade, timer));
}
void DataManager::MultiplyFactor(std::string_view nameOfFactor, int value) {
  Store().SetInt(Composed(kMultiplyFactor, nameOfFactor), value);
}
int DataManager::MultiplyFactor(std::string_view nameOfFactor) const {
  return ReadInt(Store(), Composed(kMultiplyFactor, nameOfFactor), 0).value;
}

void DataManager::Describe(nlohmann::json& out) const {
  const SettingsStore& store = Store();
  // Amounts as stored, null when absent or unreadable: the dump shows what a load would find.
  const auto amount = [&](const char* key) -> nlohmann::json {
    if (!store.HasKey(key)) return nullptr;
    // No range check is made here: an amount outside its range is shown as it is stored.
    std::optional<Money> stored = ReadAmount(store, key);
    return stored ? DescribeMoney(*stored) : nlohmann::json(nullptr);
  };
  out["DefaultMoney"] = amount(kDefaultMoney);
  out["TotalMoney"] = amount(kTotalMoney);
  out["EmployeeEarningUpgradeAmount"] = amount(kEarningUpgradeAmount);
  out["EmployeeSpeedUpgradeAmount"] = amount(kSpeedUpgradeAmount);
  out["EmployeeCountUpgradeAmount"] = amount(kCountUpgradeAmount);
  out["EmployeeCurrentEarningAmount"] = amount(kCurrentEarningAmount);
  // Checked values as stored, so a dump never logs their range checks.
  out["TotalDiamonds"] = store.GetInt(kTotalDiamonds, 0);
  out["IsBoostEnable"] = IsBoostEnable();
  out["IsEarningBoostEnable"] = IsEarningBoostEnable();
  out["IsWellBoostEnable"] = IsWellBoostEnable();
  out["EmployeeCurrentSpeed"] = EmployeeCurrentSpeed();
  // Read raw because the getter would replace a value other than 0 or 1 and log a warning.
  out["IsFirstTimeStart"] = store.GetInt(kIsFirstTimeStart, 0);
  out["CurrentProgressLevel"] = CurrentProgressLevel();
  out["CurrentStickIndex"] = CurrentStickIndex();
  out["IsCongratsCollected"] = IsCongratsCollected();
  out["TotalEmployeeUnlocked"] = store.GetInt(kTotalEmployeeUnlocked, 1);
  out["PrestigeIndex"] = store.GetInt(kPrestigeIndex, 1);
  out["CurrentLevel"] = store.GetInt(kCurrentLevel, 0);
  out["CurrentPrestigeBonusPercent"] = store.GetInt(kCurrentPrestigeBonusPercent, 0);
  out["BoosterPermanentState"] = BoosterPermanentState();
  nlohmann::json levels = nlohmann::json::object();
  // A name never stored appears as 0 in the dump, the same as a stored 0.
  for (const char* name : kLevelNames) levels[name] = MultiplyFactor(name);
  out["MultiplyFactor"] = std::move(levels);
  nlohmann::json divisors = nlohmann::json::object();
  for (const char* name : kDivisorNames) divisors[name] = TimeToUpgrade(name);
  out["TimeToUpgrade"] = std::move(divisors);
}

}  // namespace kindling
