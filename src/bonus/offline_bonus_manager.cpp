#include "bonus/offline_bonus_manager.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "bonus/offline_offer_times.hpp"
#include "core/data_manager.hpp"
#include "core/forward_clock.hpp"
#include "core/game_manager.hpp"
#include "core/open_offers.hpp"
#include "core/preferences.hpp"
#include "core/sound_manager.hpp"
#include "core/vibration_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

bool OfflineEarningActive() { return Preferences::Instance().is_offline_earning_active != 0; }

void Vibrate(float strength, HapticImpact impact) {
  if (vibrationManager::instance) vibrationManager::instance->vibration(strength, impact);
}

}  // namespace

void OfflineBonusManager::OnSwitchedOn() {
  // Read before joining the progress saves, because from Join on WriteProgress can replace the
  // stored text with the present time, and the absence would shrink to about nothing.
  _departureAtStart = App::Current().Store().GetString(OfflineGetTimeString);
  _startCheckPending = true;
  if (DataManager::Instance) ProgressSave::Join(*this);
  ShowOfflineEarning(kStartCheckDelaySeconds);
}

// Runs even when Join was skipped for lack of a DataManager, so Leave has to accept a writer that
// never joined.
void OfflineBonusManager::OnDestroyed() { ProgressSave::Leave(*this); }

// Coming back can raise both a pause and a focus event. If the first one opens the panel, the
// second finds IsOffering true and leaves the offer as it is.
void OfflineBonusManager::OnAppPause(bool paused) {
  if (!paused && OfflineEarningActive()) CalculateOfflineReward();
}

void OfflineBonusManager::OnAppFocus(bool focused) {
  if (focused && OfflineEarningActive()) CalculateOfflineReward();
}

// Leaving the level, going to the background and quitting all save progress. Until the start
// check has measured the absence, the stored departure is what it will pay for, so it stays.
void OfflineBonusManager::WriteProgress(DataManager& /*data*/) {
  if (!OfflineEarningActive() || (_startCheckPending && !_departureAtStart.empty())) return;
  SaveOfflineTime();
}

void OfflineBonusManager::ShowOfflineEarning(float delay) {
  CallLater("CalculateOfflineReward", delay, [this] { CalculateOfflineReward(); });
}

// An open offer is saved with the departure it was measured up to, so the departure always
// moves on: the absence is never counted twice nor lost.
void OfflineBonusManager::SaveOfflineTime() {
  StoreDeparture();
  if (OfflineOfferTimes* times = OfflineOfferTimes::Current) times->StampOfflineTime();
}

void OfflineBonusManager::StoreDeparture() {
  std::array<char, kRoundTripLength> text;
  App::Current().Store().SetString(OfflineGetTimeString, RoundTripChars(ForwardClock::Now(), text));
}

void OfflineBonusManager::CalculateOfflineReward() {
  const bool atStart = std::exchange(_startCheckPending, false);
  const Money away = AbsenceReward(atStart);
  OpenOffers* offers = OpenOffers::Instance;
  const OpenOffer* owed = offers ? offers->Find(OfferKind::WelcomeBack) : nullptr;
  const bool showing = IsOffering();
  if (!Money::Greater(away, Money{})) {
    if (showing) return;
    // Nothing new, but an offer still owed from before a quit or a kill comes back as it was.
    if (!owed) {
      LevelEndIfDone();
      return;
    }
    _offlineMoney = owed->money;
  } else {
    // This absence adds to whatever is still on offer; the panel shows the sum as one offer.
    // Absences one after another with the panel open pay no more than one long absence.
    const Money before = owed ? owed->money : showing ? _offlineMoney : Money{};
    const Money most = RewardFor(std::numeric_limits<double>::infinity());
    _offlineMoney = Money::Greater(before, Money{}) ? std::max(before, std::min(before + away, most)) : away;
    if (offers) offers->Open(OfferKind::WelcomeBack, _offlineMoney);
    // The absence is on offer: the next measure starts now, and saves with the offer.
    StoreDeparture();
  }
  // Amounts beside the coin, as everywhere.
  if (offlineRewardText) offlineRewardText->text = _offlineMoney.ToString();
  if (offlineX3RewardText) offlineX3RewardText->text = Money::Multiply(_offlineMoney, 3.0).ToString();
  if (offlineX5RewardText) offlineX5RewardText->text = Money::Multiply(_offlineMoney, 5.0).ToString();
  if (showing) return;
  if (GamePlayGui::instance) GamePlayGui::instance->OfferPanel(offlinePanel, PanelTurn::WelcomeBack);
}

Money OfflineBonusManager::AbsenceReward(bool atStart) {
  const Preferences& p = Preferences::Instance();
  if (p.is_offline_earning_active == 0 || p.session_count == 1) return {};
  SettingsStore& store = App::Current().Store();
  const std::string text = atStart ? _departureAtStart : store.GetString(OfflineGetTimeString);
  // Never left before: nothing to pay for.
  if (text.empty()) return {};
  const std::optional<DateTime> departure = ParseRoundTrip(text);
  if (!departure) {
    Log::Warning("Stored departure time unreadable, taken as no departure: " + text);
    return {};
  }
  const double absence = ForwardClock::SecondsSince(*departure);
  // A clock set back is no time away, whatever the advertising manager allows; and it never
  // takes money. Nor is it the absence the manager's stamp should start from.
  if (ForwardClock::IsBehind()) {
    Log::Warning("The clock is behind the newest saved instant: no offline reward");
    return {};
  }
  _absenceSeconds = absence;
  OfflineOfferTimes* times = OfflineOfferTimes::Current;
  if (times) times->TakeAbsenceFromStart(static_cast<float>(_absenceSeconds));
  // A short absence is offered only when the last offer is long enough ago.
  if (_absenceSeconds < minimumTimeToShowOfflineReward && !(times && times->IsAllowToShowOffline())) return {};
  if (times) times->StampOfflineTime();
  Log::Info("isOfflineIsAvailable True");
  if (store.GetInt(kOfflineBonusPlayerPref, 0) != 1) {
    store.SetInt(kOfflineBonusPlayerPref, 1);
    return {};
  }
  return RewardFor(_absenceSeconds);
}

Money OfflineBonusManager::RewardFor(double seconds) {
  const Preferences& p = Preferences::Instance();
  GameManager* gm = GameManager::Instance;
  if (!gm) return {};
  const double hours = seconds / 3600.0;
  const double perMinute = p.offline_per_min_factor > 0.0f ? p.offline_per_min_factor : 1.0;
  const double minutes = hours <= p.offline_max_limit_hours ? seconds / 60.0 : p.offline_max_limit_hours * 60.0;
  // Tunables come from outside: a factor that is not a number pays nothing rather than poison the money.
  const double sticks = minutes / perMinute;
  const Money reward = std::isfinite(sticks) && sticks > 0.0 ? Money::Multiply(gm->GetUpgradesAverage(), sticks) : Money{};
  return Money::Greater(reward, Money{}) ? reward : Money{};
}

bool OfflineBonusManager::IsOffering() const {
  if (!offlinePanel) return false;
  if (offlinePanel->IsOn()) return true;
  const GamePlayGui* gui = GamePlayGui::instance;
  return gui && (gui->Panels().IsOpen(offlinePanel) || gui->Panels().IsWaiting(offlinePanel));
}

void OfflineBonusManager::ClosePanel() {
  Log::Info("ClosePanel");
  if (GamePlayGui::instance) GamePlayGui::instance->ClosePanel(offlinePanel);
  LevelEndIfDone();
}

// Hides the UI of a completed level once no offer is in the way. An early exit from
// CalculateOfflineReward without this call could leave that UI up.
void OfflineBonusManager::LevelEndIfDone() {
  GameManager* gm = GameManager::Instance;
  if (gm && gm->IsLevelIsCompleted() && GamePlayGui::instance) GamePlayGui::instance->HideUI();
}

void OfflineBonusManager::OnOfflineBackButtonClick() {
  Collect(1);
  Vibrate(2.0f, HapticImpact::Light);
}

void OfflineBonusManager::GetX3RewardWithGems() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (gm->totalDiamonds < gemsRequiredToGetReward) {
    // Over the reward panel, not instead of it: closing it brings the plain reward back.
    if (GamePlayGui* gui = GamePlayGui::instance) gui->PushObject(gui->notEnoughCash);
    return;
  }
  gm->DetectDiamonds(gemsRequiredToGetReward);
  Collect(3);
  Vibrate(5.0f, HapticImpact::Medium);
}

void OfflineBonusManager::GetX5RewardWithRv() {
  Collect(5);
  Vibrate(5.0f, HapticImpact::Medium);
  if (SoundManager::instance) SoundManager::instance->PlaySoundMoney();
}

void OfflineBonusManager::Collect(int multiplier) {
  const Money reward = Money::Multiply(_offlineMoney, multiplier);
  _offlineMoney = Money{};
  const std::optional<OpenOffer> paid =
      OpenOffers::Instance ? OpenOffers::Instance->End(OfferKind::WelcomeBack, OfferOutcome::Paid) : std::nullopt;
  ClosePanel();
  if (GameManager* gm = GameManager::Instance; gm && Money::Greater(reward, Money{})) {
    gm->UpdateMoney(reward, {"welcome back", paid ? std::string_view(paid->id) : std::string_view()});
  }
  // The money (still counting up on screen) and the offer's end reach the store together.
  ProgressSave::SaveProgress();
}

void OfflineBonusManager::Describe(nlohmann::json& out) const {
  out["_offlineMoney"] = _offlineMoney.ToString();
  out["offlineMoney"] = Money::Purge(_offlineMoney);
  out["absenceSeconds"] = _absenceSeconds;
  out["offering"] = IsOffering();
  out["gemsRequiredToGetReward"] = gemsRequiredToGetReward;
  out["departure"] = App::Current().Store().GetString(OfflineGetTimeString);
}

}  // namespace kindling
