#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ads/ad_service.hpp"
#include "platform/ads/ads_config.hpp"
#include "platform/random/random.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class SceneObject;
class Text;

// The built-in provider, used when no network is configured: full-screen panels of our own with
// a countdown and a close button. Loads answer after a delay, fill and fail at configured rates,
// and every callback can come more than once, as networks sometimes do. Everything runs on real
// time, since the game stands still while an advertisement shows. It registers itself as the
// ad service while it lives; its panel and labels are children set up by the scene.
class HouseAds : public Component, public AdService, public ShowingAdControl {
 public:
  // Error codes in the callbacks.
  static constexpr int kNoFill = 204;
  static constexpr int kLoadError = -1;
  static constexpr int kNotReady = -24;
  static constexpr int kDisplayError = -23;

  HouseAdsConfig config;
  SceneObject* panel = nullptr;
  Text* titleText = nullptr;
  Text* bodyText = nullptr;
  Text* countdownText = nullptr;
  Button* closeButton = nullptr;
  Text* closeCaption = nullptr;

  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // AdService
  void Initialise(std::string_view sdkKey, std::function<void(const AdServiceStart&)> onInitialised) override;
  void SetEvents(AdServiceEvents* events) override { _events = events; }
  void SetHasUserConsent(bool consent) override { _hasUserConsent = consent; }
  void SetIsAgeRestrictedUser(bool restricted) override { _ageRestricted = restricted; }
  void SetDoNotSell(bool doNotSell) override { _doNotSell = doNotSell; }
  bool IsReady(AdKind kind, std::string_view unit) const override;
  void Load(AdKind kind, std::string_view unit) override;
  void Show(AdKind kind, std::string_view unit) override;
  void CreateBanner(std::string_view unit) override;
  void ShowBanner() override { _bannerShown = _bannerCreated; }
  void HideBanner() override { _bannerShown = false; }

  // ShowingAdControl
  bool CompleteShowing() override;
  bool SkipShowing() override;
  bool FailShowing() override;

  // The close button: a rewarded advertisement closed before its end pays nothing.
  void Close();

  std::optional<bool> HasUserConsent() const { return _hasUserConsent; }
  std::optional<bool> DoNotSell() const { return _doNotSell; }

  const char* DescribedName() const override { return "HouseAds"; }
  void Describe(nlohmann::json& out) const override;

 private:
  enum class SlotState { Empty, Loading, Ready };
  struct Slot {
    SlotState state = SlotState::Empty;
    double due = 0;
    std::string unit;
  };

  Slot& SlotOf(AdKind kind) { return _slots[kind == AdKind::Rewarded ? 1 : 0]; }
  const Slot& SlotOf(AdKind kind) const { return _slots[kind == AdKind::Rewarded ? 1 : 0]; }
  double Now() const;
  void FinishLoad(AdKind kind);
  void Open(AdKind kind, std::string unit);
  void EarnReward();
  void ShowCountdown(double left);
  void EndShowing();
  // Each callback reaches the listener 1 + repeatCallbacks times.
  template <class F>
  void Send(F&& call);

  AdServiceEvents* _events = nullptr;
  std::function<void(const AdServiceStart&)> _onInitialised;
  double _initialiseDue = -1;
  bool _initialised = false;
  std::optional<bool> _hasUserConsent;
  std::optional<bool> _ageRestricted;
  std::optional<bool> _doNotSell;
  Slot _slots[2];
  Random _random;

  std::optional<AdKind> _showing;
  std::string _showingUnit;
  double _shownAt = 0;
  int _shownSecond = -1;
  bool _rewardEarned = false;
  std::size_t _creative = 0;

  bool _bannerCreated = false;
  bool _bannerShown = false;
  int _loads = 0;
  int _fills = 0;
  int _shows = 0;
  int _rewards = 0;
};

}  // namespace kindling
