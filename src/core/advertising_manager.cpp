/*
 * Runs the life of each advertisement from load to close, and the start-up that waits on consent.
 * OnFirstFrame starts the service, whose answer schedules both loads and either asks for consent
 * or loads the next scene. Show calls only request; the service's callbacks then set _showing,
 * freeze and unfreeze the game, and schedule the next load. A reward is paid while _rewardOwed is
 * still set, through the button kept by ShowRewardedVideo. Gaps between advertisements are
 * measured in game time, which stands still while one is on screen.
 */
#include "core/advertising_manager.hpp"

#include <nlohmann/json.hpp>

#include "core/ad_cover.hpp"
#include "core/advertising_events.hpp"
#include "core/advertising_milestones.hpp"
#include "core/analytic_events.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/ads/ads_config.hpp"
#include "platform/app/app.hpp"
#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/time/round_trip_text.hpp"
#include "ui/reward_button.hpp"

namespace kindling {
namespace {

constexpr const char* kLoadingSceneName = "singletonScene";

const char* ConsentName(AdsManager::Consent consent) {
  switch (consent) {
    case AdsManager::Consent::Agreed: return "agreed";
    case AdsManager::Consent::Declined: return "declined";
    case AdsManager::Consent::NotAsked: break;
  }
  return "not asked";
}

}  // namespace

// Keeps one manager: a second one destroys its own object before it touches the shared pointers,
// so the first stays registered under all three interfaces.
void AdsManager::OnCreated() {
  if (instance && instance != this) {
    Destroy(Object());
    return;
  }
  instance = this;
  InterstitialRequests::Current = this;
  RewardedAdReadiness::Current = this;
  OfflineOfferTimes::Current = this;
  const AdsConfig config = AdsConfig::Current();
  _sdkKey = config.sdkKey;
  InterstitialAdUnitIdGeneric = config.interstitialUnit;
  RewardedAdUnitIdGeneric = config.rewardedUnit;
  BannerAdUnitId = config.bannerUnit;
}

void AdsManager::OnDestroyed() {
  // A duplicate that was turned away in OnCreated must not clear the pointers of the manager still
  // in use.
  if (instance != this) return;
  instance = nullptr;
  if (InterstitialRequests::Current == this) InterstitialRequests::Current = nullptr;
  if (RewardedAdReadiness::Current == this) RewardedAdReadiness::Current = nullptr;
  if (OfflineOfferTimes::Current == this) OfflineOfferTimes::Current = nullptr;
  // The service was given a pointer to this object for its callbacks, so it is taken back before
  // the object goes.
  if (AdService::Current) AdService::Current->SetEvents(nullptr);
}

void AdsManager::OnFirstFrame() {
  if (instance != this) return;
  isOfflineFromStart = true;
  _startGameTime = GameTime();
  offlineLastShownTime = _startGameTime;
  RequestTrackingAuthorisation([this](TrackingStatus status) { OnAuthorizationRequestDone(status); });
  AdService* service = AdService::Current;
  if (!service) {
    Log::Warning("AdsManager: no ad service; the game goes on without advertisements");
    // Without a service the same start-up path runs on a default result, so the game does not wait
    // for an answer that cannot come.
    OnServiceInitialised({});
    return;
  }
  service->Initialise(_sdkKey, [this](const AdServiceStart& start) { OnServiceInitialised(start); });
}

float AdsManager::GameTime() const { return static_cast<float>(App::Current().clock.Time()); }

// --- start-up and consent ---

void AdsManager::OnServiceInitialised(const AdServiceStart& start) {
  if (_startedUp) return;  // a repeated callback
  _startedUp = true;
  if (AdService* service = AdService::Current) {
    _isSdkInitialized = true;
    service->SetEvents(this);
    // Both loads wait 1.5 seconds of game time, so the age flag and the stored consent set below
    // reach the service before the first request. If the consent panel stops time, the loads wait
    // for the answer too.
    StartInterstitialLoad();
    StartRewardedLoad();
    service->SetIsAgeRestrictedUser(false);
  }
  const Consent stored = StoredConsent();
  // Only what the player said goes to the service; a player never asked sends nothing.
  TellConsent(stored);
  if (start.consentDialog == ConsentDialogState::Applies) {
    Log::Info("its a gdpr zone    " + start.countryCode);
    if (stored == Consent::NotAsked) {
      gdprChecking = true;
      if (consentPanel) consentPanel->SwitchOn();
      SetTimeScale(0);
      // Start-up halts here: SetConsent loads the next scene once the player has answered.
      return;
    }
  } else if (start.consentDialog == ConsentDialogState::Unknown) {
    Log::Info("GDPR Consent dialog state is unknown, but will check later , Loading next scene");
  }
  ContinueStartUp();
}

void AdsManager::ContinueStartUp() { App::Current().scenes.Load(kLoadingSceneName); }

void AdsManager::StoreConsent(bool agreed) {
  Preferences& p = Preferences::Instance();
  // Both flags are written each time so that at most one is 1; StoredConsent tests the accepted
  // flag first, and a leftover 1 there would hide a later refusal.
  p.SetGdpr_accepted(agreed ? 1 : 0);
  p.SetGdpr_declined(agreed ? 0 : 1);
  p.Save();
  TellConsent(agreed ? Consent::Agreed : Consent::Declined);
}

void AdsManager::TellConsent(Consent consent) {
  AdService* service = AdService::Current;
  if (!service || consent == Consent::NotAsked) return;
  const bool agreed = consent == Consent::Agreed;
  service->SetHasUserConsent(agreed);
  service->SetDoNotSell(!agreed);
}

void AdsManager::GDPRPopupAccepted() {
  Log::Info("GDPR accepted, lets run game");
  SetConsent(true);
}

void AdsManager::GDPRPopupDeclined() {
  Log::Info("GDPR declined, non-personalised advertisements only");
  SetConsent(false);
}

void AdsManager::SetConsent(bool agreed) {
  StoreConsent(agreed);
  // An answer given outside the start-up question ends here; going on would load the scene again
  // in the middle of play.
  if (!gdprChecking) return;
  gdprChecking = false;
  if (consentPanel) consentPanel->SwitchOff();
  SetTimeScale(1);
  ContinueStartUp();
}

void AdsManager::OnAuthorizationRequestDone(TrackingStatus status) {
  Log::Info(std::string("AuthorizationStatus: ") + TrackingStatusName(status));
  // This preference is the gap in seconds that ShowInterstitial demands, so a denial sets it to
  // 15.
  if (status == TrackingStatus::Denied) Preferences::Instance().SetInterstitial_frequency(kDeniedTrackingFrequency);
}

void AdsManager::SetTimeScale(float value) { App::Current().clock.SetTimeScale(value); }

// --- freezing ---

void AdsManager::Freeze() {
  // Called from OnAdDisplayed once the advertisement is really up, so a Show that fails before
  // that leaves the game running.
  Audio::Mixer().SetAllPaused(true);
  SetTimeScale(0);
  if (AdCover::Current) AdCover::Current->SetAdvertisementShowing(true);
}

void AdsManager::Unfreeze() {
  if (AdCover::Current) AdCover::Current->SetAdvertisementShowing(false);
  Audio::Mixer().SetAllPaused(false);
  // The consent panel keeps the game frozen on its own account.
  if (!gdprChecking) SetTimeScale(1);
}

// --- load sequences: one pending at a time per kind, on game time ---

void AdsManager::StartInterstitialLoad() {
  Log::Info("Interstitial ad requesting to load  " + InterstitialAdUnitIdGeneric);
  // Dropping the pending call first keeps one load waiting however often this is called. A failed
  // load comes back here, which makes the 1.5 seconds the retry interval as well; there is no
  // limit on the number of tries.
  CancelCall("LoadInterstitial");
  CallLater("LoadInterstitial", kLoadDelaySeconds, [this] {
    AdService* service = AdService::Current;
    if (service && !service->IsReady(AdKind::Interstitial, InterstitialAdUnitIdGeneric)) {
      service->Load(AdKind::Interstitial, InterstitialAdUnitIdGeneric);
    }
  });
}

void AdsManager::StartRewardedLoad() {
  CancelCall("LoadRewarded");
  CallLater("LoadRewarded", kLoadDelaySeconds, [this] {
    Log::Info("Rewarded ad requesting to load " + RewardedAdUnitIdGeneric);
    AdService* service = AdService::Current;
    if (service && !service->IsReady(AdKind::Rewarded, RewardedAdUnitIdGeneric)) {
      service->Load(AdKind::Rewarded, RewardedAdUnitIdGeneric);
    }
  });
}

// --- interstitials ---

void AdsManager::ShowInterstitial(std::string_view placement) {
  _placement = std::string(placement);
  if (AnalyticEvents* analytics = AnalyticEvents::instance) analytics->currentInterstitialPlacement = _placement;
  const Preferences& p = Preferences::Instance();
  const float now = GameTime();
  // lastTime is when the last interstitial closed. With a frequency of 15 and a close at 100, a
  // request at 115 is refused and one at 115.5 goes on. It starts at 0, so the first interstitial
  // also waits out the gap from the clock's start.
  if (!(now - lastTime > static_cast<float>(p.interstitial_frequency))) {
    Log::Info("int frequency false");
    _lastInterstitialDecision = "too soon after the last interstitial";
    return;
  }
  Log::Info("Int frequency true");
  const int playerLevel = GameManager::Instance ? GameManager::Instance->currentLevel : 0;
  // The delay is compared with the clock's RealTime, unlike the two gaps, which use game time.
  // Without a GameManager the level counts as 0.
  if (!(App::Current().clock.RealTime() > p.interstitial_first_delay && playerLevel >= p.interstitial_first_level)) {
    Log::Info("You dont meet server data requirement for interstitial");
    _lastInterstitialDecision = "before the first delay or the first level";
    return;
  }
  // rVShownTime is stamped when a reward is paid, so a rewarded advertisement closed early does
  // not start this pause.
  if (!(now - rVShownTime > static_cast<float>(p.inter_pause_after_RV))) {
    Log::Info("Inter after RV pause time false");
    _lastInterstitialDecision = "too soon after a rewarded advertisement";
    return;
  }
  Log::Info("Inter after RV pause time true");
  AdService* service = AdService::Current;
  if (_showing || !service || !service->IsReady(AdKind::Interstitial, InterstitialAdUnitIdGeneric)) {
    _lastInterstitialDecision = "allowed, none ready";
    return;
  }
  // Only the request is made here; OnAdDisplayed and OnAdHidden do the counting, the freezing and
  // the stamping of lastTime.
  _lastInterstitialDecision = "shown";
  service->Show(AdKind::Interstitial, InterstitialAdUnitIdGeneric);
}

// --- rewarded ---

void AdsManager::ShowRewardedVideo(RewardButton* button) {
  currentRewardedButton = button;
  ShowRewardedAd();
}

void AdsManager::ShowRewardedAd() {
  AdService* service = AdService::Current;
  if (_showing || !service || !service->IsReady(AdKind::Rewarded, RewardedAdUnitIdGeneric)) {
    Log::Info("New Rewarded Not Ready ");
    return;
  }
  Log::Info("ShowRewardedAd New");
  // Set before Show, so that a callback arriving inside the call finds it; OnAdDisplayFailed may
  // clear it again.
  _rewardOwed = true;
  service->Show(AdKind::Rewarded, RewardedAdUnitIdGeneric);
}

void AdsManager::SetRewardButtons(const std::vector<RewardButton*>& buttons) {
  allRewardButtons.assign(buttons.begin(), buttons.end());
  // New buttons take the present load state at once instead of waiting for the next load callback.
  CheckButtonsStatus();
}

void AdsManager::CheckButtonsStatus() {
  for (const Handle<RewardButton>& handle : allRewardButtons) {
    RewardButton* button = handle.Get();
    if (!button) continue;  // its scene is gone
    if (_isAdLoaded) {
      button->EnableMe();
    } else {
      button->DisableMe();
    }
  }
}

bool AdsManager::IsAllowToShowOffline() const { return GameTime() - offlineLastShownTime > kOfflineOfferGapSeconds; }

void AdsManager::TakeAbsenceFromStart(float absenceSeconds) {
  // Works once per run: the flag is raised in OnFirstFrame and dropped here, so later absences
  // leave the time alone.
  if (!isOfflineFromStart) return;
  // Counted from this manager's start, which in a fresh run is the clock's start: a game
  // started again in the same process (the tests) keeps the same rule.
  offlineLastShownTime = _startGameTime + absenceSeconds;
  isOfflineFromStart = false;
}

void AdsManager::PayReward() {
  // The watched advertisement is used up, so the buttons go off before the reward runs and wait
  // for the next load.
  _isAdLoaded = false;
  CheckButtonsStatus();
  if (RewardButton* button = currentRewardedButton.Get()) {
    ++_rewardsPaid;
    button->Rewarded();
  } else {
    // The player's count and the pause below still advance when the button is gone, as the
    // advertisement was watched all the same.
    ++_rewardsDropped;
    Log::Warning("Rewarded ad reward has no button to pay: its scene is gone");
  }
  rVShownTime = GameTime();
  Preferences& p = Preferences::Instance();
  p.SetRewarded_count(p.rewarded_count + 1);
  p.Save();
  SendMilestones(p.rewarded_count);
}

void AdsManager::SendMilestones(int count) {
  const auto launch = ParseRoundTrip(Preferences::Instance().launch_date);
  // Seconds become hours here: 36000 seconds after launch give 10. A launch date that cannot be
  // read is replaced by the default DateTime.
  const double hours = App::Current().Wall().Now().SecondsSince(launch.value_or(DateTime{})) / 3600.0;
  for (AdEvent event : RewardedMilestones(count, hours)) {
    _milestonesSent.emplace_back(AdEventName(event));
    LogAdEvent(event);
  }
}

// --- the service's callbacks ---

void AdsManager::OnAdLoaded(AdKind kind, std::string_view unit) {
  if (kind == AdKind::Interstitial) {
    Log::Info("Interstitial loaded " + std::string(unit));
    return;
  }
  if (kind != AdKind::Rewarded) return;
  Log::Info("Rewarded ad loaded " + std::string(unit));
  _isAdLoaded = true;
  CheckButtonsStatus();
  // Cancels a recheck still pending, so loads in quick succession leave a single one, a second
  // after the last.
  CancelCall("CheckButtonsStatus");
  CallLater("CheckButtonsStatus", kButtonsRecheckSeconds, [this] { CheckButtonsStatus(); });
  if (!_isAdFillAvailable) {
    Log::Info("Filled");
    _isAdFillAvailable = true;
  }
}

void AdsManager::OnAdLoadFailed(AdKind kind, std::string_view unit, int errorCode) {
  if (kind == AdKind::Interstitial) {
    Log::Info("_Interstitial failed to load with error code: " + std::to_string(errorCode) + " " + std::string(unit));
    StartInterstitialLoad();
  } else if (kind == AdKind::Rewarded) {
    Log::Info("Rewarded ad failed to load with error code: " + std::to_string(errorCode) + " " + std::string(unit));
    _isAdLoaded = false;
    StartRewardedLoad();
    CheckButtonsStatus();
  }
}

void AdsManager::OnAdDisplayed(AdKind kind, std::string_view unit) {
  if (kind == AdKind::Banner || _showing == kind) return;
  _showing = kind;
  Freeze();
  if (kind == AdKind::Interstitial) {
    ++_interstitialsShown;
    Log::Info("_Interstitial Ads Is Displayed: " + std::string(unit));
  } else {
    ++_rewardedShown;
    Log::Info("Rewarded ad displayed" + std::string(unit));
  }
}

void AdsManager::OnAdDisplayFailed(AdKind kind, std::string_view unit, int errorCode) {
  // A failure after the advertisement came up closes it: the game must not stay frozen.
  if (_showing == kind) {
    _showing.reset();
    Unfreeze();
  }
  if (kind == AdKind::Interstitial) {
    Log::Info("_Interstitial failed to display with error code: " + std::to_string(errorCode) + "  " + std::string(unit));
    StartInterstitialLoad();
  } else if (kind == AdKind::Rewarded) {
    Log::Info("Rewarded ad failed to display with error code: " + std::to_string(errorCode) + " " + std::string(unit));
    // Nothing is owed after a failed display, so a reward callback that still arrives is turned
    // down in OnAdReceivedReward.
    _rewardOwed = false;
    _isAdLoaded = false;
    CheckButtonsStatus();
    StartRewardedLoad();
  }
}

void AdsManager::OnAdHidden(AdKind kind, std::string_view unit) {
  if (kind == AdKind::Banner || _showing != kind) return;  // a repeated callback
  _showing.reset();
  Unfreeze();
  if (kind == AdKind::Interstitial) {
    Log::Info("_Interstitial dismissed " + std::string(unit));
    StartInterstitialLoad();
    // Stamped at the close, so the gap to the next interstitial is play time after this one.
    lastTime = GameTime();
    LogAdEvent(AdEvent::InterstitialShown, _placement);
    return;
  }
  Log::Info("Rewarded ad dismissed " + std::string(unit));
  // Closed before its reward: the offer says so. A reward that still comes later pays as usual.
  if (_rewardOwed) {
    if (RewardButton* button = currentRewardedButton.Get()) button->ClosedEarly();
  }
  _isAdLoaded = false;
  CheckButtonsStatus();
  StartRewardedLoad();
}

void AdsManager::OnAdClicked(AdKind /*kind*/, std::string_view unit) { Log::Info("Rewarded ad clicked " + std::string(unit)); }

void AdsManager::OnAdReceivedReward(std::string_view unit) {
  if (!_rewardOwed) {
    Log::Info("Rewarded ad reward already paid or never owed: " + std::string(unit));
    return;
  }
  // Cleared before paying, so a repeated callback stops at the test above and the button is paid
  // once.
  _rewardOwed = false;
  Log::Info("Rewarded ad received reward  " + std::string(unit));
  PayReward();
}

// --- banner ---

void AdsManager::InitializeBannerAds() {
  if (AdService::Current) AdService::Current->CreateBanner(BannerAdUnitId);
}

void AdsManager::ToggleBannerVisibility() {
  if (AdService* service = AdService::Current) {
    if (isBannerShowing) {
      service->HideBanner();
    } else {
      service->ShowBanner();
    }
  }
  // The flag turns over without a service too, so it holds what was last asked for, not what is on
  // screen.
  isBannerShowing = !isBannerShowing;
}

void AdsManager::HideBanner() {
  if (AdService::Current) AdService::Current->HideBanner();
  isBannerShowing = false;
}

void AdsManager::Describe(nlohmann::json& out) const {
  const Consent consent = StoredConsent();
  out["consent"] = ConsentName(consent);
  out["gdprChecking"] = gdprChecking;
  out["_isSdkInitialized"] = _isSdkInitialized;
  out["_isAdLoaded"] = _isAdLoaded;
  out["_isAdFillAvailable"] = _isAdFillAvailable;
  const AdService* service = AdService::Current;
  out["interstitialReady"] = service && service->IsReady(AdKind::Interstitial, InterstitialAdUnitIdGeneric);
  // Null when nothing is on screen; the button entries below are null when their scene is gone.
  out["showing"] = _showing ? nlohmann::json(AdKindName(*_showing)) : nlohmann::json();
  out["interstitialsShown"] = _interstitialsShown;
  out["rewardedShown"] = _rewardedShown;
  out["rewardsPaid"] = _rewardsPaid;
  out["rewardsDropped"] = _rewardsDropped;
  out["rewarded_count"] = Preferences::Instance().rewarded_count;
  out["milestonesSent"] = _milestonesSent;
  out["lastTime"] = lastTime;
  out["rVShownTime"] = rVShownTime;
  out["gameTime"] = GameTime();
  out["realTime"] = App::Current().clock.RealTime();
  out["lastInterstitial"] = _lastInterstitialDecision;
  out["placement"] = _placement;
  out["isBannerShowing"] = isBannerShowing;
  out["isOfflineFromStart"] = isOfflineFromStart;
  out["offlineLastShownTime"] = offlineLastShownTime;
  nlohmann::json buttons = nlohmann::json::array();
  for (const Handle<RewardButton>& handle : allRewardButtons) {
    const RewardButton* button = handle.Get();
    buttons.push_back(button ? nlohmann::json(button->Object().name) : nlohmann::json());
  }
  out["allRewardButtons"] = std::move(buttons);
  const RewardButton* current = currentRewardedButton.Get();
  out["currentRewardedButton"] = current ? nlohmann::json(current->Object().name) : nlohmann::json();
}

}  // namespace kindling
