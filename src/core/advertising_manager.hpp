#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "bonus/level_up_services.hpp"
#include "bonus/offline_offer_times.hpp"
#include "effects/rewarded_ad_readiness.hpp"
#include "platform/ads/ad_service.hpp"
#include "platform/ads/tracking_authorisation.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/handle.hpp"

namespace kindling {

class RewardButton;
class SceneObject;

// The game's one gate to the ad service, created in the first scene and kept for the whole
// run. It settles consent, keeps an interstitial and a rewarded advertisement loaded, decides
// whether an interstitial may show, freezes the game while a full-screen advertisement is on,
// and pays each watched rewarded advertisement once, through the button that asked for it.
// Scene buttons are held by handle: after their scene is gone they resolve to null.
class AdsManager : public Component,
                   public AdServiceEvents,
                   public InterstitialRequests,
                   public RewardedAdReadiness,
                   public OfflineOfferTimes {
 public:
  static inline AdsManager* instance = nullptr;

  static constexpr float kLoadDelaySeconds = 1.5f;
  static constexpr float kButtonsRecheckSeconds = 1.0f;
  static constexpr float kOfflineOfferGapSeconds = 90.0f;
  static constexpr int kDeniedTrackingFrequency = 15;

  // The consent answers stored: gdpr_accepted = 1 agreed; gdpr_declined = 1 declined.
  enum class Consent { NotAsked, Agreed, Declined };

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // --- offered to the game ---
  void ShowInterstitial(std::string_view placement) override;
  void ShowRewardedVideo(RewardButton* button);
  void ShowRewardedAd();
  void CheckButtonsStatus();
  bool IsAllowToShowOffline() const override;
  void TakeAbsenceFromStart(float absenceSeconds) override;
  void StampOfflineTime() override { offlineLastShownTime = GameTime(); }
  // The reward buttons' pulse follows this.
  bool IsRewardedAdLoaded() const override { return _isAdLoaded; }
  bool IsShowingFullScreen() const { return _showing.has_value(); }
  // The consent panel's answers; both go on with the start. Personalised advertising only
  // follows an agreement.
  void GDPRPopupAccepted();
  void GDPRPopupDeclined();
  // The settings panel's change of mind: stored and told to the service at once.
  void SetConsent(bool agreed);
  static Consent StoredConsent();
  void OnAuthorizationRequestDone(TrackingStatus status);
  void InitializeBannerAds();
  void ToggleBannerVisibility();
  void HideBanner();
  void ShowBanner() {}
  void SetTimeScale(float value);
  // The list manager's hand-over: the new scene's buttons replace the old.
  void SetRewardButtons(const std::vector<RewardButton*>& buttons);

  // --- the service's callbacks ---
  void OnAdLoaded(AdKind kind, std::string_view unit) override;
  void OnAdLoadFailed(AdKind kind, std::string_view unit, int errorCode) override;
  void OnAdDisplayed(AdKind kind, std::string_view unit) override;
  void OnAdDisplayFailed(AdKind kind, std::string_view unit, int errorCode) override;
  void OnAdHidden(AdKind kind, std::string_view unit) override;
  void OnAdClicked(AdKind kind, std::string_view unit) override;
  void OnAdReceivedReward(std::string_view unit) override;

  const char* DescribedName() const override { return "AdsManager"; }
  void Describe(nlohmann::json& out) const override;

  // Scene references: the consent panel, switched on only while the answer is asked for.
  SceneObject* consentPanel = nullptr;

  std::vector<Handle<RewardButton>> allRewardButtons;
  Handle<RewardButton> currentRewardedButton;
  std::string InterstitialAdUnitIdGeneric;
  std::string RewardedAdUnitIdGeneric;
  std::string BannerAdUnitId;
  bool isBannerShowing = false;
  bool _isAdLoaded = false;
  bool _isSdkInitialized = false;
  float lastTime = 0;
  float rVShownTime = 0;
  bool isOfflineFromStart = false;
  float offlineLastShownTime = 0;
  bool gdprChecking = false;
  bool _isAdFillAvailable = false;

 private:
  void OnServiceInitialised(const AdServiceStart& start);
  void StartInterstitialLoad();
  void StartRewardedLoad();
  void StoreConsent(bool agreed);
  void TellConsent(Consent consent);
  void ContinueStartUp();
  void Freeze();
  void Unfreeze();
  void PayReward();
  void SendMilestones(int count);
  float GameTime() const;

  std::string _sdkKey;
  std::string _placement = "level_up";
  std::optional<AdKind> _showing;
  // Set when a rewarded advertisement starts showing, cleared by its one reward: the service
  // may repeat the callback, and a closed-early advertisement never sends it.
  bool _rewardOwed = false;
  bool _startedUp = false;
  float _startGameTime = 0;  // game time at this manager's first frame
  std::string _lastInterstitialDecision = "none asked";
  int _interstitialsShown = 0;
  int _rewardedShown = 0;
  int _rewardsPaid = 0;
  int _rewardsDropped = 0;
  std::vector<std::string> _milestonesSent;
};

}  // namespace kindling
