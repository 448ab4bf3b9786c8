/*
 * Runs a question in two steps, first whether the player likes the game and then whether to rate
 * it, with three stored flags deciding which panel comes up. ShowLikeUsPanel is the way in: a yes
 * leads to the rating panel after a short delay, a no stops later prompts. Panels open and close
 * through GamePlayGui, which decides when an offered one gets its turn.
 */
#include "services/rate_us_manager.hpp"

#include <nlohmann/json.hpp>

#include "core/vibration_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/services/address_opener.hpp"
#include "platform/services/services_config.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

int Stored(const char* key) { return App::Current().Store().GetInt(key, 0); }
// An answer is written through at once: a player who said no is not asked again after a crash.
void Store(const char* key, int value) {
  SettingsStore& store = App::Current().Store();
  store.SetInt(key, value);
  store.Save();
}

void Vibrate() {
  if (vibrationManager::instance) vibrationManager::instance->vibration(RateUsManager::kVibrationMs);
}

// The questions wait until no other panel is up, and never cover one.
void SetOn(SceneObject* panel, bool on) {
  GamePlayGui* screen = GamePlayGui::instance;
  // Without a gameplay screen neither opening nor closing does anything, though the button
  // handlers still store their answers.
  if (!screen) return;
  if (on) {
    screen->OfferPanel(panel, PanelTurn::Rating);
  } else {
    screen->ClosePanel(panel);
  }
}

}  // namespace

void RateUsManager::OnCreated() {
  Instance = this;
  RatePrompt::Current = this;
}

void RateUsManager::OnDestroyed() {
  // The two pointers are checked apart and cleared only when they are still this object, since a
  // newer manager may have taken them.
  if (Instance == this) Instance = nullptr;
  if (RatePrompt::Current == this) RatePrompt::Current = nullptr;
}

int RateUsManager::NotShowAgain() { return Stored(kNotShowAgainKey); }
void RateUsManager::SetNotShowAgain(int value) { Store(kNotShowAgainKey, value); }
int RateUsManager::IsGameAlreadyLiked() { return Stored(kIsGameAlreadyLikedKey); }
void RateUsManager::SetIsGameAlreadyLiked(int value) { Store(kIsGameAlreadyLikedKey, value); }
int RateUsManager::IsGameAlreadyRated() { return Stored(kIsGameAlreadyRatedKey); }
void RateUsManager::SetIsGameAlreadyRated(int value) { Store(kIsGameAlreadyRatedKey, value); }

void RateUsManager::ShowLikeUsPanel() {
  // Asking for a rating that cannot be given only annoys: no store to send the player to, no prompt.
  if (StoreAddress().empty()) return;
  if (NotShowAgain() != 0) return;
  // A player who said yes earlier skips the first question, so a rating put off with "not now" is
  // asked for again from here.
  if (IsGameAlreadyLiked() != 0) {
    ShowRatedUsPanel();
  } else {
    SetOn(likeGamePanel, true);
  }
}

void RateUsManager::ShowRatedUsPanel() {
  if (IsGameAlreadyRated() == 0) SetOn(rateUsPanel, true);
}

void RateUsManager::ClickOnLikeGamePanel() {
  SetOn(likeGamePanel, false);
  // The timer fires after the yes below is stored. If the game closes within that second, the next
  // ShowLikeUsPanel finds the flag and goes straight to the rating.
  CallLater("ShowRatedUsPanel", kRatePanelDelaySeconds, [this] { ShowRatedUsPanel(); });
  SetIsGameAlreadyLiked(1);
  Vibrate();
}

void RateUsManager::NoLikeGameButtonClick() {
  SetIsGameAlreadyLiked(0);
  SetOn(likeGamePanel, false);
  // This flag is what stops later prompts; the liked flag at 0 alone would bring the first
  // question back.
  SetNotShowAgain(1);
  Vibrate();
}

void RateUsManager::ClickOnRateUsPanel() {
  SetOn(rateUsPanel, false);
  RateUsLinkOpen();
  SetIsGameAlreadyRated(1);
  Vibrate();
}

void RateUsManager::NoRateUsButtonClick() {
  // NotShowAgain is left alone, so unlike a no to the first question this answer is not final.
  SetIsGameAlreadyRated(0);
  SetOn(rateUsPanel, false);
  Vibrate();
}

std::string RateUsManager::StoreAddress() {
  const nlohmann::json& rating = ServicesConfig::CurrentSection("rating");
  auto found = rating.find("storeAddress");
  // A missing entry, or one that is not a string, counts as no address, which keeps
  // ShowLikeUsPanel silent.
  return found != rating.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void RateUsManager::RateUsLinkOpen() {
  _openedAddress = StoreAddress();
  // Cleared first, so Describe does not report an earlier success when this attempt stops at a
  // missing address or opener.
  _opened = false;
  if (_openedAddress.empty()) {
    Log::Warning("rating: no store address configured");
  } else if (!AddressOpener::Current) {
    Log::Info("rating: no way to open an address here");
  } else {
    _opened = AddressOpener::Current->Open(_openedAddress);
  }
}

void RateUsManager::Describe(nlohmann::json& out) const {
  out["likeGamePanel"] = likeGamePanel && likeGamePanel->IsOn();
  out["rateUsPanel"] = rateUsPanel && rateUsPanel->IsOn();
  out["NotShowAgain"] = NotShowAgain();
  out["IsGameAlreadyLiked"] = IsGameAlreadyLiked();
  out["IsGameAlreadyRated"] = IsGameAlreadyRated();
  out["openedAddress"] = _openedAddress;
  out["opened"] = _opened;
}

}  // namespace kindling
