#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kindling {

enum class AdKind { Interstitial, Rewarded, Banner };

const char* AdKindName(AdKind kind);

// Whether the player must be asked before personalised advertising, as the network judges it.
enum class ConsentDialogState { Applies, DoesNotApply, Unknown };

struct AdServiceStart {
  ConsentDialogState consentDialog = ConsentDialogState::Unknown;
  std::string countryCode;
};

// What the network reports about its advertisements. All on the main thread.
class AdServiceEvents {
 public:
  virtual void OnAdLoaded(AdKind kind, std::string_view unit) = 0;
  virtual void OnAdLoadFailed(AdKind kind, std::string_view unit, int errorCode) = 0;
  virtual void OnAdDisplayed(AdKind kind, std::string_view unit) = 0;
  virtual void OnAdDisplayFailed(AdKind kind, std::string_view unit, int errorCode) = 0;
  virtual void OnAdHidden(AdKind kind, std::string_view unit) = 0;
  virtual void OnAdClicked(AdKind kind, std::string_view unit) = 0;
  virtual void OnAdReceivedReward(std::string_view unit) = 0;

 protected:
  ~AdServiceEvents() = default;
};

// The advertising network the game talks to. A provider registers itself in Current while it
// lives; the game's advertising manager is its only caller.
class AdService {
 public:
  static inline AdService* Current = nullptr;

  // The callback comes once the network is ready, never from inside this call.
  virtual void Initialise(std::string_view sdkKey, std::function<void(const AdServiceStart&)> onInitialised) = 0;
  virtual void SetEvents(AdServiceEvents* events) = 0;

  // The player's own answers; a flag never set is one the player was not asked about.
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;

  virtual bool IsReady(AdKind kind, std::string_view unit) const = 0;
  virtual void Load(AdKind kind, std::string_view unit) = 0;
  virtual void Show(AdKind kind, std::string_view unit) = 0;

  virtual void CreateBanner(std::string_view unit) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

 protected:
  ~AdService() = default;
};

// Drives the advertisement on screen by hand: scripts and tests watch it to the end, close it
// early or make it fail. Only a provider that draws its own advertisements offers it.
class ShowingAdControl {
 public:
  static inline ShowingAdControl* Current = nullptr;

  // False when no full-screen advertisement is showing.
  virtual bool CompleteShowing() = 0;
  virtual bool SkipShowing() = 0;
  virtual bool FailShowing() = 0;

 protected:
  ~ShowingAdControl() = default;
};

}  // namespace kindling
