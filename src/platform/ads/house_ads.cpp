/*
 * Plays the part of an advertising network on a polled clock. Initialise and Load only note a due
 * time; OnFrame later compares it with real time and sends the answer. A full-screen kind goes
 * from empty through loading to ready in its slot, Show empties the slot and opens the panel, and
 * Close or FailShowing ends it. One advertisement shows at a time. Listeners may call back in from
 * an event, so state is settled and the unit copied before events go out.
 */
#include "platform/ads/house_ads.hpp"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {
namespace {

const HouseCreative kFallbackCreative{"Kindling", "Light up every picture you build."};

nlohmann::json Flag(const std::optional<bool>& flag) { return flag ? nlohmann::json(*flag) : nlohmann::json(); }

// The names follow the order of SlotState, whose value is the index.
const char* SlotName(int state) {
  static const char* kNames[] = {"empty", "loading", "ready"};
  return kNames[state];
}

}  // namespace

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Banner: break;
  }
  return "banner";
}

void HouseAds::OnCreated() {
  // The first copy keeps the post. A later one returns before it seeds or hooks up its close
  // button.
  if (AdService::Current && AdService::Current != this) {
    Log::Warning("HouseAds: another ad service is installed; this copy stays idle");
    return;
  }
  AdService::Current = this;
  ShowingAdControl::Current = this;
  _random.Seed(config.seed);
  if (closeButton) closeButton->AddListener([this] { Close(); });
  if (panel) panel->SwitchOff();
}

void HouseAds::OnDestroyed() {
  // An idle copy must not unregister the one in service, hence the comparison.
  if (AdService::Current == this) AdService::Current = nullptr;
  if (ShowingAdControl::Current == this) ShowingAdControl::Current = nullptr;
}

double HouseAds::Now() const { return App::Current().clock.RealTime(); }

template <class F>
void HouseAds::Send(F&& call) {
  // With repeatCallbacks at 2 the call goes out three times. `_events` is checked on each round,
  // since a listener may clear it during the one before.
  for (int i = 0; i <= config.repeatCallbacks; ++i) {
    if (_events) call(*_events);
  }
}

void HouseAds::Initialise(std::string_view /*sdkKey*/, std::function<void(const AdServiceStart&)> onInitialised) {
  _onInitialised = std::move(onInitialised);
  // Even with initSeconds at 0 the answer waits for OnFrame, which keeps the promise never to call
  // back from inside this call.
  _initialiseDue = Now() + config.initSeconds;
}

void HouseAds::OnFrame() {
  const double now = Now();
  if (_onInitialised && _initialiseDue >= 0 && now >= _initialiseDue) {
    _initialiseDue = -1;
    _initialised = true;
    const AdServiceStart start{config.consentDialog, config.countryCode};
    // Moved out first: the callback may initialise again.
    auto callback = std::move(_onInitialised);
    _onInitialised = nullptr;
    for (int i = 0; i <= config.repeatCallbacks; ++i) callback(start);
  }
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
    if (SlotOf(kind).state == SlotState::Loading && now >= SlotOf(kind).due) FinishLoad(kind);
  }
  if (!_showing) return;
  const double elapsed = now - _shownAt;
  const float length = *_showing == AdKind::Rewarded ? config.rewardedSeconds : config.interstitialSeconds;
  if (*_showing == AdKind::Rewarded && !_rewardEarned && elapsed >= length) EarnReward();
  // Checked again because a listener may have closed the advertisement while the reward was being
  // announced.
  if (_showing) ShowCountdown(length - elapsed);
}

bool HouseAds::IsReady(AdKind kind, std::string_view unit) const {
  if (kind == AdKind::Banner) return _bannerCreated;
  const Slot& slot = SlotOf(kind);
  return slot.state == SlotState::Ready && slot.unit == unit;
}

void HouseAds::Load(AdKind kind, std::string_view unit) {
  if (kind == AdKind::Banner) return;
  Slot& slot = SlotOf(kind);
  // Each kind has one slot, so asking for a different unit replaces what was loading or ready
  // there.
  if (slot.state != SlotState::Empty && slot.unit == unit) return;  // already on its way or there
  slot.state = SlotState::Loading;
  slot.unit = std::string(unit);
  slot.due = Now() + config.loadSeconds;
  ++_loads;
}

void HouseAds::FinishLoad(AdKind kind) {
  Slot& slot = SlotOf(kind);
  // Copied because a listener may call Load from the event and overwrite the slot's unit.
  const std::string unit = slot.unit;
  const bool failed = _random.Value() < config.failureRate;
  // The fill is drawn only if the load did not fail. With even draws, failureRate 0.2 and fillRate
  // 0.5 give 20% errors, 40% fills and 40% without an advertisement.
  const bool filled = !failed && _random.Value() < config.fillRate;
  slot.state = filled ? SlotState::Ready : SlotState::Empty;
  if (filled) {
    ++_fills;
    Send([&](AdServiceEvents& e) { e.OnAdLoaded(kind, unit); });
  } else {
    const int code = failed ? kLoadError : kNoFill;
    Send([&](AdServiceEvents& e) { e.OnAdLoadFailed(kind, unit, code); });
  }
}

void HouseAds::Show(AdKind kind, std::string_view unit) {
  if (kind == AdKind::Banner) return ShowBanner();
  const std::string shownUnit(unit);
  // A refused Show leaves an advertisement already on screen untouched.
  if (_showing || !IsReady(kind, unit)) {
    Send([&](AdServiceEvents& e) { e.OnAdDisplayFailed(kind, shownUnit, kNotReady); });
    return;
  }
  // Emptied before the events, so a listener can already load the next one from OnAdDisplayed.
  SlotOf(kind).state = SlotState::Empty;  // an advertisement is shown once
  Open(kind, shownUnit);
  Send([&](AdServiceEvents& e) { e.OnAdDisplayed(kind, shownUnit); });
}

void HouseAds::Open(AdKind kind, std::string unit) {
  _showing = kind;
  _showingUnit = std::move(unit);
  _shownAt = Now();
  // No countdown second is negative, so -1 makes the next ShowCountdown write its label.
  _shownSecond = -1;
  _rewardEarned = false;
  ++_shows;
  const HouseCreative& creative =
      config.creatives.empty() ? kFallbackCreative : config.creatives[_creative++ % config.creatives.size()];
  if (titleText) titleText->text = creative.title;
  if (bodyText) bodyText->text = creative.text;
  if (closeCaption) closeCaption->text = kind == AdKind::Rewarded ? "CLOSE" : "";
  if (closeButton) closeButton->Object().SetOn(kind == AdKind::Rewarded);
  // Must follow the lines that hide the close button: with interstitialSeconds at 0 this call
  // shows it again at once.
  ShowCountdown(kind == AdKind::Rewarded ? config.rewardedSeconds : config.interstitialSeconds);
  if (panel) panel->SwitchOn();
}

void HouseAds::ShowCountdown(double left) {
  // Rounds up, so 4.2 seconds left reads as 5 and 0 appears only when the time is really over.
  const int second = left > 0 ? static_cast<int>(std::ceil(left)) : 0;
  if (second == _shownSecond) return;
  _shownSecond = second;
  const bool rewarded = _showing == AdKind::Rewarded;
  if (countdownText) {
    if (rewarded) {
      countdownText->text = _rewardEarned ? "Reward earned" : "Reward in " + std::to_string(second);
    } else {
      countdownText->text = second > 0 ? "Closes in " + std::to_string(second) : "";
    }
  }
  if (!rewarded && second == 0 && closeButton) {
    if (closeCaption) closeCaption->text = "CLOSE";
    closeButton->Object().SetOn(true);
  }
}

void HouseAds::EarnReward() {
  _rewardEarned = true;
  ++_rewards;
  // Forces the label to be rewritten. With rewardedSeconds at 0 the second is 0 both before and
  // after, and "Reward in 0" would otherwise stay.
  _shownSecond = -1;
  if (closeCaption) closeCaption->text = "COLLECT";
  const std::string unit = _showingUnit;
  Send([&](AdServiceEvents& e) { e.OnAdReceivedReward(unit); });
}

void HouseAds::EndShowing() {
  _showing.reset();
  if (panel) panel->SwitchOff();
}

void HouseAds::Close() {
  if (!_showing) return;
  const AdKind kind = *_showing;
  const std::string unit = _showingUnit;
  // Ended before the event, so a listener may show another advertisement from OnAdHidden; that
  // would overwrite `_showingUnit`, hence the copies above.
  EndShowing();
  Send([&](AdServiceEvents& e) { e.OnAdHidden(kind, unit); });
}

bool HouseAds::CompleteShowing() {
  if (!_showing) return false;
  // The reward goes out before the hidden event. If its listener closes the advertisement itself,
  // the Close below finds nothing showing and sends nothing.
  if (*_showing == AdKind::Rewarded && !_rewardEarned) EarnReward();
  Close();
  return true;
}

// Pays nothing itself, but a reward earned earlier stays earned.
bool HouseAds::SkipShowing() {
  if (!_showing) return false;
  Close();
  return true;
}

// Sends the display failure in place of OnAdHidden, so a listener gets one or the other as the end
// of a showing.
bool HouseAds::FailShowing() {
  if (!_showing) return false;
  const AdKind kind = *_showing;
  const std::string unit = _showingUnit;
  EndShowing();
  Send([&](AdServiceEvents& e) { e.OnAdDisplayFailed(kind, unit, kDisplayError); });
  return true;
}

void HouseAds::CreateBanner(std::string_view /*unit*/) { _bannerCreated = true; }

void HouseAds::Describe(nlohmann::json& out) const {
  out["initialised"] = _initialised;
  out["consentDialog"] = config.consentDialog == ConsentDialogState::Applies       ? "applies"
                         : config.consentDialog == ConsentDialogState::DoesNotApply ? "doesNotApply"
                                                                                   : "unknown";
  out["hasUserConsent"] = Flag(_hasUserConsent);
  out["doNotSell"] = Flag(_doNotSell);
  out["ageRestricted"] = Flag(_ageRestricted);
  // Needs a clear yes to consent; an unanswered consent counts as no, while an unanswered
  // doNotSell does not stand in the way.
  out["personalised"] = _hasUserConsent.value_or(false) && !_doNotSell.value_or(false);
  out["interstitial"] = SlotName(static_cast<int>(_slots[0].state));
  out["rewarded"] = SlotName(static_cast<int>(_slots[1].state));
  out["showing"] = _showing ? nlohmann::json(AdKindName(*_showing)) : nlohmann::json();
  out["rewardEarned"] = _rewardEarned;
  out["secondsShown"] = _showing ? Now() - _shownAt : 0.0;
  out["banner"] = _bannerShown;
  out["loads"] = _loads;
  out["fills"] = _fills;
  out["shows"] = _shows;
  out["rewards"] = _rewards;
}

}  // namespace kindling
