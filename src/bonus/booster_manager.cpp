/*
 * Runs the paid and rewarded boosts and hands their effect to GameManager. Shop boosters live in
 * _running, one entry for each factor with its count and a countdown borrowed from timerPool;
 * currentBoosterSpeed holds the sum of factor times count, and 1 stands for none. CustomStart
 * rebuilds that list from the settings store, and from then on progress saves write it back. The
 * rewarded speed booster and the golden sticks are separate: plain seconds that OnFrame counts
 * down. Time warps have no duration and pay out at the moment of purchase.
 */
#include "bonus/booster_manager.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "bonus/speed_booster_timer.hpp"
#include "core/analytic_events.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "core/progress_save.hpp"
#include "core/sound_manager.hpp"
#include "core/stored_range.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"
#include "production/reload_box_base.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

// Entry `index` of a comma-separated list of whole numbers; empty when it is not one.
std::optional<int> ListEntry(std::string_view list, int index) {
  // Cuts one leading entry per round: for "2,3,5" and index 1 it drops "2," and leaves "3,5".
  // Running out of commas means the list is shorter than index.
  for (int i = 0; i < index; ++i) {
    const std::size_t comma = list.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    list.remove_prefix(comma + 1);
  }
  // The last entry has no comma after it; find then gives npos and substr takes all that is left.
  std::string_view entry = list.substr(0, list.find(','));
  while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
  while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
  int value = 0;
  const char* end = entry.data() + entry.size();
  auto [ptr, ec] = std::from_chars(entry.data(), end, value);
  // The whole entry must be digits with an optional minus: "3x" stops before end, and a number too
  // large for int sets ec.
  if (entry.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// No shop sells more; a larger stored factor or count is damage, and their product must fit.
constexpr int kMaxStoredShare = 1000;

// Counts places, not valid numbers: "2,3" gives 2, and so does "2,", whose empty second entry
// ListEntry then refuses.
int EntryCount(std::string_view list) {
  if (list.empty()) return 0;
  return 1 + static_cast<int>(std::count(list.begin(), list.end(), ','));
}

// The not-enough-gems panel takes the shop's place, so the shop counts as closed: its button
// must open it again afterwards.
void ShowNotEnoughGems(int price) {
  Log::Info("Not Enough Diamonds. You Need " + std::to_string(price) + " More Diamonds");
  if (GamePlayGui* gui = GamePlayGui::instance) {
    gui->isShopOpen = false;
    gui->ShowNotEnoughCashPanel();
  }
}

void ClickSound() {
  if (SoundManager::instance) SoundManager::instance->PlayButtonCloseSound();
}

}  // namespace

// Registers under the two interfaces as well, so production and economy code can ask for boosts
// without this class. An entry joins _running only with a timer from the pool, so the reserve
// covers all that the pool can supply.
void BoosterManager::OnCreated() {
  instance = this;
  EconomyBoosters::Current = this;
  LevelBoosters::Current = this;
  _running.reserve(timerPool.size());
}

void BoosterManager::OnSwitchedOn() { UpdateTimeWrapsValues(); }

// Leaves the save list first, so no later progress save calls a destroyed writer. The pointers are
// cleared only while they still name this object; a successor that has already registered keeps
// its place.
void BoosterManager::OnDestroyed() {
  ProgressSave::Leave(*this);
  if (instance == this) instance = nullptr;
  if (EconomyBoosters::Current == this) EconomyBoosters::Current = nullptr;
  if (LevelBoosters::Current == this) LevelBoosters::Current = nullptr;
}

void BoosterManager::OnAppPause(bool paused) {
  if (paused) return;
  for (const Running& r : _running) r.timer->ComeBack();
}

void BoosterManager::OnAppFocus(bool focused) {
  if (!focused) return;
  for (const Running& r : _running) r.timer->ComeBack();
}

// The boosters go straight to the settings store, so the DataManager passed in is not needed.
void BoosterManager::WriteProgress(DataManager& /*data*/) { SaveActiveBoosters(); }

// Restoring comes before joining the progress saves: a save made while _running is still empty
// would store a total of 0 and lose the saved boosters. The figure's looks are taken last, one
// entry per slot with empty slots included, because EndGoldenSticks matches them by position.
void BoosterManager::CustomStart() {
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  currentLevelSticks = field ? field->fieldCropsScript : nullptr;
  RestoreSavedBoosters();
  if (DataManager::Instance) ProgressSave::Join(*this);
  currentMaterial.clear();
  for (MeshRenderer* r : FigureRenderers()) currentMaterial.push_back(r ? r->materials : Materials{});
  // If the sticks turned golden during the delay, ShowGoldenStickBooster has already remembered
  // the box; reading it again now would record gold as its own look.
  CallLater("RememberBoxMaterials", kBoxMaterialDelaySeconds, [this] {
    if (!isGoldenWaterBoosterActive) RememberBoxMaterials();
  });
}

// --- shop boosters ---

void BoosterManager::RestoreSavedBoosters() {
  SettingsStore& store = App::Current().Store();
  // The total decides alone whether anything is restored. At 0 the two lists are not read, so old
  // text left in them does no harm.
  const int total = TotalActivatedBooster();
  if (total <= 0) {
    isBoostEnable = false;
    MoveTimerPanel(timerPanelHiddenY);
    return;
  }
  const std::string speeds = store.GetString(kActivatedBoosterSpeed);
  const std::string counts = store.GetString(kActivatedBoosterCount);
  // The stored number may claim more than the lists hold; only what is there is read.
  const int n = std::min({total, EntryCount(speeds), EntryCount(counts)});
  if (n < total) Log::Warning("Saved boosters: " + std::to_string(total) + " claimed, " + std::to_string(n) + " stored");
  for (int i = 0; i < n; ++i) {
    const std::optional<int> factor = ListEntry(speeds, i);
    const std::optional<int> count = ListEntry(counts, i);
    // A factor or count below 1 would stop the crew (or slow it); such an entry is dropped.
    if (!factor || !count || *factor < 1 || *count < 1 || *factor > kMaxStoredShare || *count > kMaxStoredShare) {
      Log::Warning("Saved booster " + std::to_string(i) + " unreadable or out of range, dropped");
      continue;
    }
    // _running is looked up by factor, so a second entry with the same factor could not be reached
    // by Find.
    if (Find(*factor)) {
      Log::Warning("Saved booster x" + std::to_string(*factor) + " stored twice, the second dropped");
      continue;
    }
    ActiveSavedBooster(*factor, *count);
  }
  // Scheduled even if all entries were dropped; UpdateBoosterOnStart then finds _running empty and
  // changes nothing.
  CallLater("UpdateBoosterOnStart", kRestoreApplyDelaySeconds, [this] { UpdateBoosterOnStart(); });
}

// Passes 0 seconds because a restored countdown takes its time from its own saved state. An idle
// speed of 1 is replaced, not added to: x2 with count 3 gives 6, and x3 with count 1 after it
// gives 9. The game's speed is not touched here; UpdateBoosterOnStart applies the finished sum
// once.
void BoosterManager::ActiveSavedBooster(int boosterSpeed, int count) {
  SpeedBoosterTimer* timer = StartTimer(boosterSpeed, 0.0, true);
  if (!timer) {
    Log::Warning("Saved booster x" + std::to_string(boosterSpeed) + " dropped: no countdown free");
    return;
  }
  _running.push_back({boosterSpeed, count, timer});
  const int added = boosterSpeed * count;
  currentBoosterSpeed = currentBoosterSpeed == 1 ? added : currentBoosterSpeed + added;
}

// Runs from a delayed call, so it checks again: DeActiveBooster may have removed the restored
// boosters in the meantime.
void BoosterManager::UpdateBoosterOnStart() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->IsBoostEnable() || _running.empty()) return;
  GetKeyWithMaxValue();
  gm->UpdateBooster(currentBoosterSpeed);
  gm->SetTempSpeedBooster(true);
  isBoostEnable = true;
  MoveTimerPanel(timerPanelShownY);
}

void BoosterManager::OnBoosterButtonClick(int index) {
  // The three lists are filled separately in the scene, so the index must fit all of them before
  // gems are touched.
  if (index < 0 || index >= static_cast<int>(boosterGemsRequired.size()) ||
      index >= static_cast<int>(boosterTime.size()) || index >= static_cast<int>(boosterFactor.size())) {
    return;
  }
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const int price = boosterGemsRequired[static_cast<std::size_t>(index)];
  if (gm->totalDiamonds < price) {
    ShowNotEnoughGems(price);
    return;
  }
  gm->SetTempSpeedBooster(true);
  gm->DetectDiamonds(price, {"speed booster"});
  // Times are set in minutes and countdowns run in seconds: 30 becomes 1800.
  ActivateNewBooster(boosterFactor[static_cast<std::size_t>(index)], boosterTime[static_cast<std::size_t>(index)] * 60.0);
  ShowBoosterPanel(index);
  isBoostEnable = true;
  MoveTimerPanel(timerPanelShownY);
  if (AnalyticEvents::instance) {
    AnalyticEvents::instance->Log_shopBoosters_getEvent("x" + std::to_string(boosterFactor[static_cast<std::size_t>(index)]));
  }
  // Gems gone and the booster running belong in one save.
  ProgressSave::SaveProgress();
}

// Three cases. With x2 and x3 running the total is 5: buying x5 merges everything into a single x5
// with all remaining time added; buying x2 raises its count to 2, lengthens its countdown and
// makes the total 7; buying x4 adds a new entry and makes it 9. A lone x2 bought again falls under
// the first case, so it gets longer but not faster.
void BoosterManager::ActivateNewBooster(int boosterSpeed, double boostTime) {
  Running* same = Find(boosterSpeed);
  double seconds = boostTime;
  int count = 1;
  if (!_running.empty() && boosterSpeed == currentBoosterSpeed) {
    // The total bought again: every running booster merges into one of that factor.
    for (const Running& r : _running) seconds += r.timer->TimeLeft();
    // The remaining times must be summed before this, since it empties the list they are read
    // from.
    EndAll();
    currentBoosterSpeed = boosterSpeed;
  } else if (!same) {
    // 1 means nothing is running, so the first booster replaces it: x3 gives 3, not 4.
    currentBoosterSpeed = currentBoosterSpeed == 1 ? boosterSpeed : currentBoosterSpeed + boosterSpeed;
  } else {
    // Time and count are read before the erase below, after which the pointer no longer refers to
    // this entry.
    seconds += same->timer->TimeLeft();
    count = same->count + 1;
    same->timer->DestroyThisObject();
    _running.erase(_running.begin() + (same - _running.data()));
    currentBoosterSpeed += boosterSpeed;
  }
  if (SpeedBoosterTimer* timer = StartTimer(boosterSpeed, seconds, false)) {
    _running.push_back({boosterSpeed, count, timer});
  } else {
    Log::Error("Booster x" + std::to_string(boosterSpeed) + " has no countdown free");
  }
  if (GameManager* gm = GameManager::Instance) gm->SetIsBoostEnable(true);
  // Called for its side effect: it refreshes _highestValueKey, the factor whose countdown is on
  // display.
  GetKeyWithMaxValue();
  if (GameManager* gm = GameManager::Instance) gm->UpdateBooster(currentBoosterSpeed);
}

// Takes a factor out with all its purchases at once: x2 with count 3 beside a single x5 goes from
// 11 to 5. While others remain, only the speed changes; when the last one goes, the speed, the
// flags and the panel return to rest. The countdown object itself is not stopped here.
void BoosterManager::DeActiveBooster(int boosterSpeed) {
  GameManager* gm = GameManager::Instance;
  Running* found = Find(boosterSpeed);
  if (found) {
    currentBoosterSpeed -= boosterSpeed * found->count;
    _running.erase(_running.begin() + (found - _running.data()));
    if (!_running.empty()) {
      GetKeyWithMaxValue();
      if (gm) gm->UpdateBooster(currentBoosterSpeed);
      return;
    }
  }
  currentBoosterSpeed = 1;
  isBoostEnable = false;
  _highestValueKey = 0;
  if (gm) {
    // The rewarded speed booster keeps its trail while it still runs.
    if (found && _speedBoosterLeft <= 0.0) gm->SetTempSpeedBooster(false);
    gm->SetIsBoostEnable(false);
    gm->SetBooster(1.0f);
  }
  MoveTimerPanel(timerPanelHiddenY);
}

// Writes two lists in step: x2 bought twice and x5 once become "2,5" and "2,1" with a total of 2.
// RestoreSavedBoosters pairs them by position, so the order and length of both must stay equal.
void BoosterManager::SaveActiveBoosters() {
  SettingsStore& store = App::Current().Store();
  GameManager* gm = GameManager::Instance;
  if (_running.empty() || (gm && !gm->IsBoostEnable())) {
    // Clearing the total is enough, because restoring stops there before it reads the lists.
    store.SetInt(kTotalActivatedBooster, 0);
  } else {
    std::string speeds;
    std::string counts;
    for (const Running& r : _running) {
      if (!speeds.empty()) {
        speeds += ',';
        counts += ',';
      }
      speeds += std::to_string(r.factor);
      counts += std::to_string(r.count);
      // Remaining time is not in the lists; each countdown stores its own, which StartTimer picks
      // up again through fromSaved.
      r.timer->SaveBoosterTime();
    }
    store.SetString(kActivatedBoosterSpeed, speeds);
    store.SetString(kActivatedBoosterCount, counts);
    store.SetInt(kTotalActivatedBooster, static_cast<int>(_running.size()));
  }
}

int BoosterManager::TotalActivatedBooster() const {
  return ReadProgressInt(App::Current().Store(), kTotalActivatedBooster, 0).value;
}

// Besides returning the factor it stores it in _highestValueKey, so call it after each change to
// _running.
int BoosterManager::GetKeyWithMaxValue() {
  const Running* best = nullptr;
  for (const Running& r : _running) {
    if (!best || r.timer->TimeLeft() >= best->timer->TimeLeft()) best = &r;
  }
  _highestValueKey = best ? best->factor : 0;
  return _highestValueKey;
}

double BoosterManager::GetMaxBoosterTime() const {
  double most = 0.0;
  for (const Running& r : _running) most = std::max(most, r.timer->TimeLeft());
  return most;
}

int BoosterManager::CountOf(int boosterSpeed) const {
  for (const Running& r : _running) {
    if (r.factor == boosterSpeed) return r.count;
  }
  return 0;
}

// 0 can mean either not running or out of time; CountOf tells the two apart.
double BoosterManager::TimeLeftOf(int boosterSpeed) const {
  for (const Running& r : _running) {
    if (r.factor == boosterSpeed) return r.timer->TimeLeft();
  }
  return 0.0;
}

// A negative index turns into a huge unsigned one and fails the size checks, so the panel then
// opens with its former icon and text.
void BoosterManager::ShowBoosterPanel(int index) {
  const auto i = static_cast<std::size_t>(index);
  if (iconImage && i < boosterIcon.size()) iconImage->sprite = boosterIcon[i];
  if (boosterPanelText && i < boosterFactor.size() && i < boosterTime.size()) {
    boosterPanelText->text = "x" + std::to_string(boosterFactor[i]) + " SPEED FOR " + std::to_string(boosterTime[i]) + " MIN";
  }
  if (boosterPanel) boosterPanel->SwitchOn();
}

void BoosterManager::HideBoosterPanel() {
  if (boosterPanel) boosterPanel->SwitchOff();
}

// Being switched on marks a countdown as taken, so the first one that is off is used. The caller
// must add the result to _running itself; null means the pool is used up and the game's boost flag
// was left alone.
SpeedBoosterTimer* BoosterManager::StartTimer(int factor, double seconds, bool fromSaved) {
  for (SpeedBoosterTimer* timer : timerPool) {
    if (timer->Object().IsOn()) continue;
    timer->Object().name = kTimerName + std::to_string(factor);
    timer->StartBooster(fromSaved, factor, seconds);
    if (GameManager* gm = GameManager::Instance) gm->SetIsBoostEnable(true);
    return timer;
  }
  return nullptr;
}

// The pointer leads into _running and holds only until that list is next changed.
BoosterManager::Running* BoosterManager::Find(int factor) {
  for (Running& r : _running) {
    if (r.factor == factor) return &r;
  }
  return nullptr;
}

// Leaves currentBoosterSpeed as it was; the caller must set the new total.
void BoosterManager::EndAll() {
  for (const Running& r : _running) r.timer->DestroyThisObject();
  _running.clear();
}

void BoosterManager::MoveTimerPanel(float height) {
  if (!timerPanel) return;
  App::Current().tweens.MoveLocalAxisTo(timerPanel->transform, Axis::Y, height, kTimerPanelMoveSeconds);
}

void BoosterManager::ShowMultiplierText(std::string_view text) {
  if (multiplierBoosterText) multiplierBoosterText->text.assign(text);
}

// The rewarded boosts run on frame time and are not part of SaveActiveBoosters, unlike the shop
// countdowns. Testing for more than 0 before subtracting makes each ending run once, in the frame
// that crosses zero.
void BoosterManager::OnFrame() {
  const double dt = App::Current().clock.DeltaTime();
  if (_speedBoosterLeft > 0.0) {
    _speedBoosterLeft -= dt;
    if (_speedBoosterLeft <= 0.0) EndSpeedBooster();
  }
  if (_goldenLeft > 0.0) {
    _goldenLeft -= dt;
    if (_goldenLeft <= 0.0) EndGoldenSticks();
  }
  if (isBoostEnable) RefreshTimerText();
}

void BoosterManager::RefreshTimerText() {
  if (!timerText) return;
  GetKeyWithMaxValue();
  const double left = TimeLeftOf(_highestValueKey);
  // Whole seconds decide whether the label changes: 59.9 and 59.2 both give 59, so the text is
  // rebuilt about once a second instead of each frame. -1 stands for no booster.
  const int seconds = _running.empty() ? -1 : static_cast<int>(left);
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  if (seconds < 0) {
    timerText->text.clear();
    return;
  }
  char label[24];
  const int n = FormatCountdown(left, label, sizeof label);
  timerText->text.assign(label, static_cast<std::size_t>(n));
}

// --- time warps ---

Money BoosterManager::TimeWarpAmount(int minutes) const {
  GameManager* gm = GameManager::Instance;
  // Written as a negated comparison so that NaN is turned away along with zero and negative values
  // before the division.
  if (!gm || !(gm->timeToUpdateEarningFactor > 0.0f)) return Money{};
  // At 0.7 seconds per stick, 30 minutes make 1800 / 0.7, about 2571.4; the cast below drops the
  // unfinished stick and 2571 are paid.
  const float sticks = static_cast<float>(minutes * 60) / gm->timeToUpdateEarningFactor;
  return Money::Multiply(gm->currentEarningAmount, static_cast<double>(static_cast<long long>(sticks)));
}

// The minutes are fixed here while a purchase reads jumpTime, so both must agree for a label to
// match what is paid.
void BoosterManager::UpdateTimeWrapsValues() {
  Text* labels[] = {timeWarp30, timeWarp60, timeWarp120};
  const int minutes[] = {30, 60, 120};
  for (int i = 0; i < 3; ++i) {
    if (labels[i]) labels[i]->text = TimeWarpAmount(minutes[i]).ToString();
  }
}

void BoosterManager::On_Time_Warp_ButtonClick(int index) {
  ClickSound();
  // Price and length come from separate lists, so only indexes present in both can be bought.
  const int count = static_cast<int>(std::min(timeWarpGemsRequired.size(), jumpTime.size()));
  if (index < 0 || index >= count) {
    Log::Info("Index Out Of Range. Time warp current Index " + std::to_string(index) + " Max Index: " +
              std::to_string(count));
    return;
  }
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const int price = timeWarpGemsRequired[static_cast<std::size_t>(index)];
  if (gm->totalDiamonds < price) {
    ShowNotEnoughGems(price);
    return;
  }
  gm->DetectDiamonds(price, {"time warp"});
  // Paid with the gems, so leaving before the collect button loses nothing; a second warp
  // before collecting adds to what waits.
  const Money amount = TimeWarpAmount(jumpTime[static_cast<std::size_t>(index)]);
  // The money is credited here, before the save, so gems spent and money gained are stored
  // together. _tmpMoney only feeds the panel.
  gm->UpdateMoneyInstant(amount, {"time warp"});
  ProgressSave::SaveProgress();
  ShowTimePanel(_tmpMoney + amount);
  if (AnalyticEvents::instance) {
    AnalyticEvents::instance->Log_instantCash_getEvent(std::to_string(jumpTime[static_cast<std::size_t>(index)]));
  }
}

// Replaces the waiting amount instead of adding to it; the purchase passes in the sum, so 300
// uncollected and a new 500 show 800.
void BoosterManager::ShowTimePanel(Money amount) {
  _tmpMoney = amount;
  if (timeTextAmount) timeTextAmount->text = amount.ToString();
  if (timeRewardPanel) timeRewardPanel->SwitchOn();
}

// Adds no money, since the purchase already paid it. The particle check must come before
// HideTimePanel, which sets the amount to zero.
void BoosterManager::OnTimeWarpCollectButtonClick() {
  if (GamePlayGui::instance && Money::Greater(_tmpMoney, Money{})) GamePlayGui::instance->ShowCoinParticle();
  if (SoundManager::instance) SoundManager::instance->PlaySoundMoney();
  HideTimePanel();
}

void BoosterManager::HideTimePanel() {
  _tmpMoney = Money{};
  if (timeRewardPanel) timeRewardPanel->SwitchOff();
}

// --- rewarded boosts ---

void BoosterManager::ShowSpeedBooster() {
  GameManager* gm = GameManager::Instance;
  if (gm) {
    // The rewarded factor is kept apart from currentBoosterSpeed, so the sum of the shop boosters
    // stays as it is.
    gm->tempBoosterFactor = 2.0f;
    gm->SetTempSpeedBooster(true);
    gm->UpdateTempBooster();
  }
  // A second one while the first runs starts the full length again; the first one's end
  // does not cut it short.
  _speedBoosterLeft = speedBoosterDuration;
}

void BoosterManager::EndSpeedBooster() {
  _speedBoosterLeft = 0.0;
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // The counterpart of the check in DeActiveBooster: whichever kind of speed boost ends last
  // switches the shared trail off.
  if (!isBoostEnable) gm->SetTempSpeedBooster(false);
  gm->tempBoosterFactor = 1.0f;
  gm->UpdateTempBooster();
}

void BoosterManager::ShowGoldenStickBooster() {
  // Read before the flag is set, to tell a fresh start from an extension. An extension only resets
  // the time to the full length.
  const bool already = isGoldenWaterBoosterActive;
  isGoldenWaterBoosterActive = true;
  _goldenLeft = goldenWaterDuration;
  // Already golden: the sticks' own looks are remembered from the first one.
  if (already) return;
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  if (Preferences::Instance().new_golden_effect == 1) {
    if (field && field->reloadBoxBase && field->reloadBoxBase->goldenEffect) field->reloadBoxBase->goldenEffect->SwitchOn();
  } else if (goldenMaterial) {
    for (MeshRenderer* r : FigureRenderers()) {
      // The whole material list shrinks to a single golden entry, so the end must put back the
      // full remembered list, not just its first material.
      if (r) r->materials.assign(1, goldenMaterial);
    }
  }
  // Must come before the loop below paints the box, or gold would be remembered as its normal
  // look.
  RememberBoxMaterials();
  if (!goldenMaterial) return;
  for (MeshRenderer* r : BoxRenderers()) {
    if (r) r->materials.assign(1, goldenMaterial);
  }
}

void BoosterManager::EndGoldenSticks() {
  _goldenLeft = 0.0;
  isGoldenWaterBoosterActive = false;
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  if (Preferences::Instance().new_golden_effect == 1) {
    if (field && field->reloadBoxBase && field->reloadBoxBase->goldenEffect) field->reloadBoxBase->goldenEffect->SwitchOff();
  } else {
    const RecycledVector<MeshRenderer*> figure = FigureRenderers();
    // Stops at the shorter list, because sticks may have been added or removed since the looks
    // were remembered.
    for (std::size_t i = 0; i < figure.size() && i < currentMaterial.size(); ++i) {
      if (figure[i]) figure[i]->materials = currentMaterial[i];
    }
  }
  const RecycledVector<MeshRenderer*> box = BoxRenderers();
  for (std::size_t i = 0; i < box.size() && i < boxCurrentMaterial.size(); ++i) {
    if (box[i]) box[i]->materials = boxCurrentMaterial[i];
  }
}

void BoosterManager::RememberBoxMaterials() {
  boxCurrentMaterial.clear();
  for (MeshRenderer* r : BoxRenderers()) boxCurrentMaterial.push_back(r ? r->materials : Materials{});
}

// An empty slot yields null instead of being skipped, so position i here stays position i in
// currentMaterial. Users must check for null.
RecycledVector<MeshRenderer*> BoosterManager::FigureRenderers() const {
  RecycledVector<MeshRenderer*> out;
  if (!currentLevelSticks) return out;
  for (SceneObject* slot : currentLevelSticks->singleCrops) out.push_back(slot ? slot->GetComponent<MeshRenderer>() : nullptr);
  return out;
}

// Built anew on each call from the box's present sticks; without a field or box it is empty and
// the loops over it do nothing.
RecycledVector<MeshRenderer*> BoosterManager::BoxRenderers() const {
  RecycledVector<MeshRenderer*> out;
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  if (!field || !field->reloadBoxBase) return out;
  for (SceneObject* stick : field->reloadBoxBase->totalSticks) out.push_back(stick ? stick->GetComponent<MeshRenderer>() : nullptr);
  return out;
}

// Changes nothing: _highestValueKey appears as last worked out, while the seconds left are read
// from the countdowns now.
void BoosterManager::Describe(nlohmann::json& out) const {
  out["currentBoosterSpeed"] = currentBoosterSpeed;
  out["isBoostEnable"] = isBoostEnable;
  out["_highestValueKey"] = _highestValueKey;
  nlohmann::json running = nlohmann::json::array();
  for (const Running& r : _running) {
    running.push_back({{"factor", r.factor}, {"count", r.count}, {"secondsLeft", r.timer->TimeLeft()},
                       {"maxTimeInSec", r.timer->MaxTimeInSec()}});
  }
  out["boosters"] = std::move(running);
  out["_tmpMoney"] = _tmpMoney.ToString();
  out["isGoldenWaterBoosterActive"] = isGoldenWaterBoosterActive;
  out["goldenSecondsLeft"] = std::max(0.0, _goldenLeft);
  out["speedBoosterSecondsLeft"] = std::max(0.0, _speedBoosterLeft);
  out["timerText"] = timerText ? timerText->text : std::string();
}

}  // namespace kindling
