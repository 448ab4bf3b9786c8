#include "core/data_manager.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "core/money_state.hpp"
#include "core/preferences_state.hpp"
#include "core/progress_save.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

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

std::string Composed(std::string_view prefix, std::string_view name) {
  std::string key;
  key.reserve(prefix.size() + name.size());
  key.append(prefix).append(name);
  return key;
}

std::optional<Money> ReadAmount(const SettingsStore& store, const char* key) {
  if (!store.HasKey(key)) return std::nullopt;
  return Money::FromJson(store.GetString(key));
}

Money AmountOr(const SettingsStore& store, const char* key, Money fallback) {
  if (std::optional<Money> stored = ReadAmount(store, key)) return *stored;
  Log::Warning(std::string("Saved amount missing or unreadable, using its fallback: ") + key);
  return fallback;
}

void WriteAmount(SettingsStore& store, const char* key, Money amount) { store.SetString(key, amount.ToJson()); }

void WriteFlag(SettingsStore& store, const char* key, bool on) { store.SetInt(key, on ? 1 : 0); }
bool ReadFlag(const SettingsStore& store, const char* key) { return store.GetInt(key, 0) == 1; }

}  // namespace

SettingsStore& DataManager::Store() { return App::Current().Store(); }

void DataManager::OnCreated() {
  if (!ClaimInstance(*this)) return;
  App::Current().scenes.KeepOnSceneLoad(Object());
  SetDefaultMoney(Money(0.0));
  Object().AddComponent<PreferencesState>();
}

void DataManager::OnDestroyed() { ReleaseInstance(*this); }

void DataManager::OnFrame() {
  if (Instance != this) return;
  _sinceSave += App::Current().clock.RealDeltaTime();
  if (_sinceSave >= kSaveEverySeconds) Save();
}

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

void DataManager::Save() {
  _sinceSave = 0;
  ProgressSave::SaveProgress();
}

Money DataManager::DefaultMoney() const {
  if (std::optional<Money> stored = ReadAmount(Store(), kDefaultMoney)) return *stored;
  return Money();
}
void DataManager::SetDefaultMoney(Money amount) { WriteAmount(Store(), kDefaultMoney, amount); }

Money DataManager::TotalMoney() const {
  if (std::optional<Money> stored = ReadAmount(Store(), kTotalMoney)) return *stored;
  Log::Warning("Saved total missing or unreadable, using the default amount");
  return DefaultMoney();
}
void DataManager::SetTotalMoney(Money amount) { WriteAmount(Store(), kTotalMoney, amount); }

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

int DataManager::TotalDiamonds() const { return Store().GetInt(kTotalDiamonds, 0); }
void DataManager::SetTotalDiamonds(int gems) { Store().SetInt(kTotalDiamonds, gems); }
bool DataManager::IsBoostEnable() const { return ReadFlag(Store(), kIsBoosterAvailable); }
void DataManager::SetIsBoostEnable(bool on) { WriteFlag(Store(), kIsBoosterAvailable, on); }
bool DataManager::IsEarningBoostEnable() const { return ReadFlag(Store(), kIsEarningBoostEnable); }
void DataManager::SetIsEarningBoostEnable(bool on) { WriteFlag(Store(), kIsEarningBoostEnable, on); }
bool DataManager::IsWellBoostEnable() const { return ReadFlag(Store(), kIsWellBoostEnable); }
void DataManager::SetIsWellBoostEnable(bool on) { WriteFlag(Store(), kIsWellBoostEnable, on); }
float DataManager::EmployeeCurrentSpeed() const { return Store().GetFloat(kEmployeeCurrentSpeed, 0.0f); }
void DataManager::SetEmployeeCurrentSpeed(float speed) { Store().SetFloat(kEmployeeCurrentSpeed, speed); }
int DataManager::IsFirstTimeStart() const { return Store().GetInt(kIsFirstTimeStart, 0); }
void DataManager::SetIsFirstTimeStart(int value) { Store().SetInt(kIsFirstTimeStart, value); }
int DataManager::CurrentProgressLevel() const { return Store().GetInt(kCurrentProgressLevel, 0); }
void DataManager::SetCurrentProgressLevel(int position) { Store().SetInt(kCurrentProgressLevel, position); }
int DataManager::CurrentStickIndex() const { return Store().GetInt(kCurrentStickIndex, 0); }
void DataManager::SetCurrentStickIndex(int sticks) { Store().SetInt(kCurrentStickIndex, sticks); }
bool DataManager::IsCongratsCollected() const { return ReadFlag(Store(), kIsCongratsCollected); }
void DataManager::SetIsCongratsCollected(bool on) { WriteFlag(Store(), kIsCongratsCollected, on); }
int DataManager::TotalEmployeeUnlocked() const { return Store().GetInt(kTotalEmployeeUnlocked, 1); }
void DataManager::SetTotalEmployeeUnlocked(int workers) { Store().SetInt(kTotalEmployeeUnlocked, workers); }
int DataManager::PrestigeIndex() const { return Store().GetInt(kPrestigeIndex, 1); }
void DataManager::SetPrestigeIndex(int index) { Store().SetInt(kPrestigeIndex, index); }
int DataManager::CurrentLevel() const { return Store().GetInt(kCurrentLevel, 0); }
void DataManager::SetCurrentLevel(int level) { Store().SetInt(kCurrentLevel, level); }
int DataManager::CurrentPrestigeBonusPercent() const { return Store().GetInt(kCurrentPrestigeBonusPercent, 0); }
void DataManager::SetCurrentPrestigeBonusPercent(int percent) { Store().SetInt(kCurrentPrestigeBonusPercent, percent); }
int DataManager::BoosterPermanentState() { return Store().GetInt(kBoosterPermanentState, 0); }
void DataManager::SetBoosterPermanentState(int state) { Store().SetInt(kBoosterPermanentState, state); }

void DataManager::TimeToUpgrade(std::string_view timer, float value) {
  Store().SetFloat(Composed(kTimeToUpgrade, timer), value);
}
float DataManager::TimeToUpgrade(std::string_view timer) const {
  return Store().GetFloat(Composed(kTimeToUpgrade, timer), 0.0f);
}
void DataManager::MultiplyFactor(std::string_view nameOfFactor, int value) {
  Store().SetInt(Composed(kMultiplyFactor, nameOfFactor), value);
}
int DataManager::MultiplyFactor(std::string_view nameOfFactor) const {
  return Store().GetInt(Composed(kMultiplyFactor, nameOfFactor), 0);
}

void DataManager::Describe(nlohmann::json& out) const {
  const SettingsStore& store = Store();
  // Amounts as stored, null when absent or unreadable: the dump shows what a load would find.
  const auto amount = [&](const char* key) -> nlohmann::json {
    if (!store.HasKey(key)) return nullptr;
    std::optional<Money> stored = ReadAmount(store, key);
    return stored ? DescribeMoney(*stored) : nlohmann::json(nullptr);
  };
  out["DefaultMoney"] = amount(kDefaultMoney);
  out["TotalMoney"] = amount(kTotalMoney);
  out["EmployeeEarningUpgradeAmount"] = amount(kEarningUpgradeAmount);
  out["EmployeeSpeedUpgradeAmount"] = amount(kSpeedUpgradeAmount);
  out["EmployeeCountUpgradeAmount"] = amount(kCountUpgradeAmount);
  out["EmployeeCurrentEarningAmount"] = amount(kCurrentEarningAmount);
  out["TotalDiamonds"] = TotalDiamonds();
  out["IsBoostEnable"] = IsBoostEnable();
  out["IsEarningBoostEnable"] = IsEarningBoostEnable();
  out["IsWellBoostEnable"] = IsWellBoostEnable();
  out["EmployeeCurrentSpeed"] = EmployeeCurrentSpeed();
  out["IsFirstTimeStart"] = IsFirstTimeStart();
  out["CurrentProgressLevel"] = CurrentProgressLevel();
  out["CurrentStickIndex"] = CurrentStickIndex();
  out["IsCongratsCollected"] = IsCongratsCollected();
  out["TotalEmployeeUnlocked"] = TotalEmployeeUnlocked();
  out["PrestigeIndex"] = PrestigeIndex();
  out["CurrentLevel"] = CurrentLevel();
  out["CurrentPrestigeBonusPercent"] = CurrentPrestigeBonusPercent();
  out["BoosterPermanentState"] = BoosterPermanentState();
  nlohmann::json levels = nlohmann::json::object();
  for (const char* name : kLevelNames) levels[name] = MultiplyFactor(name);
  out["MultiplyFactor"] = std::move(levels);
  nlohmann::json divisors = nlohmann::json::object();
  for (const char* name : kDivisorNames) divisors[name] = TimeToUpgrade(name);
  out["TimeToUpgrade"] = std::move(divisors);
}

}  // namespace kindling
