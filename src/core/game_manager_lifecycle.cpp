// The game manager's life in one gameplay scene: loading progress on the first frame, its part of
// every progress save, and the end of a level up to the reload into the next one.
#include <algorithm>
#include <limits>
#include <string>

#include "bonus/level_up_services.hpp"
#include "core/analytic_events.hpp"
#include "core/data_manager.hpp"
#include "core/economy_roster.hpp"
#include "core/event_manager_script.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "core/progress_save.hpp"
#include "core/saturating.hpp"
#include "core/stored_range.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/render/light.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"
#include "production/reload_box_base.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/hud_script.hpp"

namespace kindling {
namespace {

constexpr const char* kEarningIndex = "EarningIndex";
constexpr const char* kSpeedIndex = "SpeedIndex";
constexpr const char* kCountIndex = "CountIndex";
constexpr const char* kCountDivisor = "timeToUpdateCountFactor";
constexpr const char* kEarningDivisor = "timeToUpdateEarningFactor";
constexpr const char* kSpeedDivisor = "timeToUpdateSpeedFactor";

// Float steps of upgrades and divisors drift a little from their exact sums.
constexpr float kStepSlack = 1e-3f;

// A level, divisor or speed is never zero once saved; zero means the key is missing (a run that
// stopped between its first start and its first save), so the scene's value stays. Any other
// value the upgrades could not have reached falls back to the scene's value too, rather than
// making upgrades free, prices endless or the workers frozen.
template <class T>
void LoadInRange(T& field, T stored, T lo, T hi, const char* what) {
  if (stored == T{}) {
    Log::Warning(std::string("Saved value missing, keeping the scene value: ") + what);
    return;
  }
  field = StoredInRange(what, stored, lo, hi, field);
}

FieldCropsScript* Figure() {
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  return field ? field->fieldCropsScript : nullptr;
}

void HideStickBox() {
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  if (field && field->reloadBoxBase) field->reloadBoxBase->ShowMe(false);
}

}  // namespace

void GameManager::OnCreated() {
  if (!ClaimInstance(*this)) return;
  hudScript = Object().GetScene().FindComponent<HudScript>(true);
  BuildParticlePools();
}

void GameManager::OnFirstFrame() {
  InitGameData();
  if (!badgeNotifier) badgeNotifier = Object().GetScene().Find("badgeNotifier", true);
  if (EconomyRoster::Current && _totalEmployeesUnlocked >= EconomyRoster::Current->MaxEmployeesSpawn()) {
    isEmployeeCountMax = true;
    if (GamePlayGui::instance && GamePlayGui::instance->farmerCountPriceText) {
      GamePlayGui::instance->farmerCountPriceText->text = "Max";
    }
    EventManagerScript::MoneyUpdateCalled();
  }
  // Before the save below, so the once-only flag goes with it.
  if (AnalyticEvents::instance) AnalyticEvents::instance->Log_world_join_getEvent(App::Current().scenes.ActiveName());
  Preferences& preferences = Preferences::Instance();
  if (preferences.isOneTimeDataSet == 0) preferences.isOneTimeDataSet = 1;
  // The one place where every tunable setting is stored, in the same save as the progress just
  // loaded (or just begun).
  SettingsStore& store = App::Current().Store();
  preferences.Write(store);
  if (ProgressSave::HasJoined(*this)) {
    ProgressSave::SaveProgress();
  } else {
    store.Save();
  }
}

void GameManager::InitGameData() {
  DataManager* data = DataManager::Instance;
  if (!data) Log::Error("No saved-progress manager: this game is neither loaded nor saved");
  if (data) totalDiamonds = data->TotalDiamonds();
  currentSpeedUpgradePrice = startingSpeedUpgradePrice;
  if (data && data->IsFirstTimeStart() == 1) {
    GetData();
  } else {
    _totalEmployeesUnlocked = 1;
    currentEarningUpgradePrice = startingEarningUpgradePrice;
    currentSpeedUpgradePrice = startingSpeedUpgradePrice;
    currentEmployeeCountPrice = startingEmployeeCountUpgradePrice;
  }
  isSpeedMax = employeeSpeed >= employeeMaxSpeed;
  ReadUpgradeTimeLists();
  SetHireUpgradeTime();
  SetSpeedUpgradeTime();
  SetProfitUpgradeTime();
  _dataLoaded = data != nullptr;
  if (_dataLoaded && Instance == this) ProgressSave::Join(*this);
  if (Ledger* ledger = Ledger::Instance; ledger && Instance == this) ledger->Open(totalMoney, totalDiamonds);
}

void GameManager::GetData() {
  DataManager* data = DataManager::Instance;
  if (!data) return;
  totalMoney = data->TotalMoney();
  currentEarningAmount = data->EmployeeCurrentEarningAmount(currentEarningAmount);
  currentEarningUpgradePrice = data->EmployeeEarningUpgradeAmount(startingEarningUpgradePrice);
  currentEmployeeCountPrice = data->EmployeeCountUpgradeAmount(startingEmployeeCountUpgradePrice);
  currentSpeedUpgradePrice = data->EmployeeSpeedUpgradeAmount(startingSpeedUpgradePrice);
  // Upgrades raise the speed from the scene's by steps up to its maximum, one step at most past.
  const float fastest = std::max(employeeMaxSpeed, employeeSpeed) + employeeSpeedUpgradeValue + kStepSlack;
  LoadInRange(employeeSpeed, data->EmployeeCurrentSpeed(), employeeSpeed - kStepSlack, fastest, "EmployeeCurrentSpeed");
  _prestigeEarningFactor = data->PrestigeIndex();
  const int most = std::numeric_limits<int>::max();
  LoadInRange(speedIndex, data->MultiplyFactor(kSpeedIndex), 1, most, kSpeedIndex);
  LoadInRange(countIndex, data->MultiplyFactor(kCountIndex), 1, most, kCountIndex);
  LoadInRange(earningIndex, data->MultiplyFactor(kEarningIndex), 1, most, kEarningIndex);
  // Divisors only shrink, from the scene's value to one step below the minimum factor.
  const auto loadDivisor = [&](float& divisor, const char* key) {
    const float least = std::max(std::min(divisor, minimumFactor - decreaseFactor) - kStepSlack, kStepSlack);
    LoadInRange(divisor, data->TimeToUpgrade(key), least, divisor + kStepSlack, key);
  };
  loadDivisor(timeToUpdateCountFactor, kCountDivisor);
  loadDivisor(timeToUpdateEarningFactor, kEarningDivisor);
  loadDivisor(timeToUpdateSpeedFactor, kSpeedDivisor);
  currentLevel = data->CurrentLevel();
  totalDiamonds = data->TotalDiamonds();
  _earningBoostEnable = data->IsEarningBoostEnable();
  isBoostEnable = data->IsBoostEnable();
  _wellBoostEnable = data->IsWellBoostEnable();
  currentEarningUpgradePrice = Money::Multiply(currentEarningUpgradePrice, 1.0);
  currentEmployeeCountPrice = Money::Multiply(currentEmployeeCountPrice, 1.0);
  currentSpeedUpgradePrice = Money::Multiply(currentSpeedUpgradePrice, 1.0);
  _totalEmployeesUnlocked = data->TotalEmployeeUnlocked();
  isCongratsCollected = data->IsCongratsCollected();
  // Bought speed counts from the first step, not only after the next upgrade.
  UpdateTempBooster();
}

void GameManager::WriteProgress(DataManager& data) {
  data.SetTotalMoney(MoneyWithOwed());
  data.SetEmployeeCurrentEarningAmount(currentEarningAmount);
  data.SetEmployeeEarningUpgradeAmount(currentEarningUpgradePrice);
  data.SetEmployeeCountUpgradeAmount(currentEmployeeCountPrice);
  data.SetEmployeeSpeedUpgradeAmount(currentSpeedUpgradePrice);
  data.SetEmployeeCurrentSpeed(employeeSpeed);
  data.SetPrestigeIndex(_prestigeEarningFactor);
  data.MultiplyFactor(kSpeedIndex, speedIndex);
  data.MultiplyFactor(kCountIndex, countIndex);
  data.MultiplyFactor(kEarningIndex, earningIndex);
  data.TimeToUpgrade(kCountDivisor, timeToUpdateCountFactor);
  data.TimeToUpgrade(kEarningDivisor, timeToUpdateEarningFactor);
  data.TimeToUpgrade(kSpeedDivisor, timeToUpdateSpeedFactor);
  data.SetTotalDiamonds(GemsWithOwed());
  data.SetIsCongratsCollected(isCongratsCollected);
  data.SetIsEarningBoostEnable(_earningBoostEnable);
  data.SetIsWellBoostEnable(_wellBoostEnable);
  data.SetIsBoostEnable(isBoostEnable);
  data.SetTotalEmployeeUnlocked(_totalEmployeesUnlocked);
  data.SetCurrentLevel(currentLevel);
  // From the first save on, a start loads this progress.
  data.SetIsFirstTimeStart(1);
}

void GameManager::OnSwitchedOff() {
  // Switching off has stopped the count-up sequences: pay what they still owed, then save.
  SettleCountUps();
  ProgressSave::SaveProgress();
}

void GameManager::NextLevel() {
  if (_nextLevelRequested) return;
  _nextLevelRequested = true;
  // The figure stops saving itself, so the next level's zero stick index stays.
  if (FieldCropsScript* figure = Figure()) figure->isNextPressed = true;
  if (DataManager* data = DataManager::Instance) {
    data->SetCurrentProgressLevel(SaturatingAdd(data->CurrentProgressLevel(), 1));
    data->SetCurrentStickIndex(0);
  }
  // The next figure has its own gems to pay.
  isCongratsCollected = false;
  if (DataManager* data = DataManager::Instance) data->SetIsCongratsCollected(false);
  // The new position goes into the store with the money that finished the level.
  ProgressSave::SaveProgress();
  if (AnalyticEvents* analytics = AnalyticEvents::instance) {
    const int progress = DataManager::Instance ? DataManager::Instance->CurrentProgressLevel() : 0;
    analytics->Log_level_completed_getEvent(std::to_string(progress));
    analytics->Log_world_completed_getEvent(std::to_string(Preferences::Instance().level_order_index) + "_" +
                                            currentPlayingLevelString);
  }
  if (Preferences::Instance().is_interstitial_level_end == 1) {
    HideStickBox();
    if (InterstitialRequests::Current) InterstitialRequests::Current->ShowInterstitial("world_complete");
  }
  App& app = App::Current();
  const std::string scene = app.scenes.ActiveName();
  if (LoadScene::instance) {
    LoadScene::instance->LoadNScene(scene);
  } else {
    app.scenes.Load(scene);
  }
}

void GameManager::SkipButton() {
  if (GamePlayGui::instance) GamePlayGui::instance->FireAndSkipPanel(false);
  SetIsCamAllowToRotate(true);
  HideStickBox();
  CallLater("ShowNextButton", kNextButtonDelaySeconds, [this] { ShowNextButton(); });
  if (AnalyticEvents::instance) AnalyticEvents::instance->Log_level_end_state_getEvent("skip_pressed");
  SetDayColor();
}

void GameManager::NailLevelEnding() {
  HideStickBox();
  CallLater("ShowNextButton", kNextButtonDelaySeconds, [this] { ShowNextButton(); });
}

void GameManager::ShowNextButton() {
  if (GamePlayGui::instance) GamePlayGui::instance->ShowNextLevelPanel(true);
}

void GameManager::HideButtons() {
  for (SceneObject* ui : hideAbleUi) {
    if (ui) ui->SwitchOff();
  }
}

void GameManager::SetNightColor() {
  if (directionLight) directionLight->color = nightColor;
}

void GameManager::SetDayColor() {
  if (directionLight) directionLight->color = dayColor;
}

}  // namespace kindling
