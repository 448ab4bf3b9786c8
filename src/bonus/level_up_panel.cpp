/*
 * Offers the level-up bonus and pays it out once, plain, tripled for gems or multiplied by a
 * tunable factor. Switching the panel on runs ShowBonus, which reuses a bonus still owed or works
 * out a new one and records it as an open offer. The three reward methods go through TakeLevelUp,
 * which ends the offer and closes the panel, and then they add the money and save progress. The
 * `_offered` flag links these steps: it is true only while the shown bonus can still be taken.
 */
#include "bonus/level_up_panel.hpp"

#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bonus/level_up_services.hpp"
#include "core/forward_clock.hpp"
#include "core/game_manager.hpp"
#include "core/money_state.hpp"
#include "core/open_offers.hpp"
#include "core/preferences.hpp"
#include "core/progress_save.hpp"
#include "core/sound_manager.hpp"
#include "core/vibration_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/hud_script.hpp"
#include "ui/screen_links.hpp"

namespace kindling {
namespace {

void SetLabel(Text* label, const Money& amount) {
  if (label) label->text = amount.ToString();
}

}  // namespace

Money LevelUpPanel::LevelUpBonus(Money employeeCountPrice, Money speedPrice, Money earningPrice, int bonusMultiplier) {
  const Money sum = employeeCountPrice + speedPrice + earningPrice;
  // A seventieth of the average of the three upgrade prices, times the multiplier. Prices of 2100,
  // 4200 and 6300 sum to 12600, which gives 4200, then 60, and with a multiplier of 2 a bonus of
  // 120.
  return Money::Multiply(Money::Division(Money::Division(sum, 3.0), 70.0), static_cast<double>(bonusMultiplier));
}

void LevelUpPanel::OnCreated() {
  if (!instance) instance = this;
  if (btnCloseLevelUp) btnCloseLevelUp->SwitchOff();
}

void LevelUpPanel::OnSwitchedOn() { ShowBonus(); }

void LevelUpPanel::OnSwitchedOff() {
  // Only the panel's own flag is dropped. The entry in OpenOffers stays, so the next ShowBonus
  // finds the same bonus again.
  _offered = false;
  CancelCall("ShowCloseButton");
  if (btnCloseLevelUp) btnCloseLevelUp->SwitchOff();
}

void LevelUpPanel::OnDestroyed() {
  // OnCreated lets the first panel keep the pointer, so a later one must not clear it when it
  // goes.
  if (instance == this) instance = nullptr;
}

void LevelUpPanel::ShowBonus() {
  const Preferences& preferences = Preferences::Instance();
  OpenOffers* offers = OpenOffers::Instance;
  // A bonus still owed (the panel was left by a quit, a kill or a panel over it) is shown as it was.
  if (const OpenOffer* owed = offers ? offers->Find(OfferKind::LevelUpBonus) : nullptr) {
    _levelUpBonusMoney = owed->money;
  } else {
    if (const GameManager* gm = GameManager::Instance) {
      _levelUpBonusMoney = LevelUpBonus(gm->currentEmployeeCountPrice, gm->currentSpeedUpgradePrice,
                                        gm->currentEarningUpgradePrice, preferences.level_up_bonus_multiplier);
    }
    // Recorded with its amount, so a later showing does not recompute it from upgrade prices that
    // may have changed since.
    if (offers) offers->Open(OfferKind::LevelUpBonus, _levelUpBonusMoney);
  }
  _offered = true;
  if (xvalueText) xvalueText->text = "Get x" + std::to_string(preferences.levelup_x_multiplier) + " with ";
  SetLabel(levelUpRewardText, _levelUpBonusMoney);
  // The factor comes from the preferences and need not be 5; GiveX5Reward pays with the same one,
  // so label and payment agree.
  SetLabel(levelUpRewardX5Text, Money::Multiply(_levelUpBonusMoney, preferences.levelup_x_multiplier));
  SetLabel(levelUpRewardX3Text, Money::Multiply(_levelUpBonusMoney, 3.0));
  CallLater("ShowCloseButton", kCloseButtonDelaySeconds, [this] {
    // The bonus may have been taken during the delay, in which case the button stays hidden.
    if (btnCloseLevelUp && _offered) btnCloseLevelUp->SwitchOn();
  });
}

// The gate that all the rewards pass. The flag falls before anything else happens, so a second tap
// gets false and pays nothing. `_levelUpBonusMoney` is left as it was, because the callers pay
// from it afterwards.
bool LevelUpPanel::TakeLevelUp() {
  if (!_offered) return false;
  _offered = false;
  const std::optional<OpenOffer> paid =
      OpenOffers::Instance ? OpenOffers::Instance->End(OfferKind::LevelUpBonus, OfferOutcome::Paid) : std::nullopt;
  // Kept for Note, so the money has to be added after this call; the id is empty when no open
  // offer was found.
  _paidOfferId = paid ? paid->id : std::string();
  if (GamePlayGui::instance) GamePlayGui::instance->ClosePanel(&Object());
  // Reads currentLevel before OnLevelUp is called, so the rating levels are compared with the
  // value from before that call.
  RateUsLevelUpCondition();
  if (_hudScript) _hudScript->OnLevelUp();
  return true;
}

void LevelUpPanel::BackButtonClick() {
  if (!TakeLevelUp()) return;
  GameManager* gm = GameManager::Instance;
  if (gm) gm->UpdateMoney(_levelUpBonusMoney, Note());
  // After any panel the level-up let through (a rating question) has closed.
  if (Preferences::Instance().interstital_levelup == 1 && GamePlayGui::instance) {
    GamePlayGui::instance->Panels().OfferInterstitial(kInterstitialPlacement);
  }
  PlayLevelUp(5);
  LogLevelAchieved();
  // The new level and its bonus go to the store together.
  ProgressSave::SaveProgress();
}

void LevelUpPanel::BtnX3Reward() {
  GameManager* gm = GameManager::Instance;
  if (!_offered || !gm) return;
  // Checked before TakeLevelUp, so a player short of gems keeps the offer and can still choose
  // another reward.
  if (gm->totalDiamonds < kX3GemsPrice) {
    if (GamePlayGui* gui = GamePlayGui::instance) {
      gui->ShowNotEnoughCashPanel();
      gui->isThroughLevelUpPanel = true;
    }
    return;
  }
  // The result can be ignored, since `_offered` was tested above.
  TakeLevelUp();
  gm->UpdateMoney(Money::Multiply(_levelUpBonusMoney, 3.0), Note());
  gm->DetectDiamonds(kX3GemsPrice);
  PlayLevelUp(8);
  LogLevelAchieved();
  ProgressSave::SaveProgress();
}

void LevelUpPanel::GiveX5Reward() {
  if (!TakeLevelUp()) return;
  if (SoundManager::instance) SoundManager::instance->PlaySoundMoney();
  if (GameManager* gm = GameManager::Instance) {
    gm->UpdateMoney(Money::Multiply(_levelUpBonusMoney, Preferences::Instance().levelup_x_multiplier), Note());
  }
  PlayLevelUp(8);
  if (vibrationManager::instance) vibrationManager::instance->vibration(5.0f, HapticImpact::Medium);
  LogLevelAchieved();
  ProgressSave::SaveProgress();
}

LedgerNote LevelUpPanel::Note() const { return {"level-up bonus", _paidOfferId}; }

void LevelUpPanel::PlayLevelUp(int impacts) {
  if (SoundManager::instance) SoundManager::instance->PlayOnLevelUp(HapticImpact::Light, impacts);
}

void LevelUpPanel::LogLevelAchieved() const {
  if (GamePlayGui::instance && GamePlayGui::instance->links && GameManager::Instance) {
    GamePlayGui::instance->links->LogLevelAchieved(GameManager::Instance->currentLevel);
  }
}

// Asks for a rating only on one of three tunable levels. The first prompt needs enough running
// time and an unset flag; failing that, the second needs enough hours since the stored date. At
// most one of them is scheduled per call.
void LevelUpPanel::RateUsLevelUpCondition() {
  const Preferences& p = Preferences::Instance();
  Log::Info("Rate " + std::to_string(p.rating_display_1) + "   " + std::to_string(p.rating_display_2) + "   " +
            std::to_string(p.rating_display_3));
  const int level = GameManager::Instance ? GameManager::Instance->currentLevel : 0;
  if (level != p.rating_display_1 && level != p.rating_display_2 && level != p.rating_display_3) return;
  // An empty or unreadable date counts as very long ago.
  double hours = std::numeric_limits<double>::infinity();
  if (const std::optional<DateTime> rated = ParseRoundTrip(p.rate_date)) {
    // Seconds to hours: 172800 s is 48 hours, which passes a rating_frequency of 24. The infinity
    // set above passes any finite frequency.
    hours = ForwardClock::SecondsSince(*rated) / 3600.0;
  }
  Log::Info("Rating_time_delay    " + std::to_string(p.rating_time_delay));
  Log::Info(std::string("flagRatingTimeDelay    ") + (Preferences::flagRatingTimeDelay ? "True" : "False"));
  // ShowRateUsPanel1 sets the flag, so later rating levels in the same run fall through to the
  // test by hours.
  if (App::Current().clock.RealTime() >= p.rating_time_delay && !Preferences::flagRatingTimeDelay) {
    CallLater("ShowRateUsPanel1", static_cast<float>(kRatePromptDelaySeconds), [this] { ShowRateUsPanel1(); });
  } else if (hours >= p.rating_frequency) {
    CallLater("ShowRateUsPanel2", static_cast<float>(kRatePromptDelaySeconds), [this] { ShowRateUsPanel2(); });
  }
}

namespace {

// The prompt's date joins the next progress save with the other tunables.
void StoreRateDate() {
  Preferences& p = Preferences::Instance();
  // Written in the round-trip form that RateUsLevelUpCondition parses to count the hours since the
  // last prompt.
  p.rate_date = FormatRoundTrip(ForwardClock::Now());
  p.Write(App::Current().Store());
}

}  // namespace

void LevelUpPanel::ShowRateUsPanel1() {
  if (RatePrompt::Current) RatePrompt::Current->ShowLikeUsPanel();
  Preferences::flagRatingTimeDelay = true;
  StoreRateDate();
  Log::Info("ShowRateUsPanel1");
}

void LevelUpPanel::ShowRateUsPanel2() {
  Preferences& p = Preferences::Instance();
  const int lifeTime = static_cast<int>(p.game_life_time);
  // A lifetime that truncates to 0 leaves the current delay alone; otherwise the whole number
  // replaces it.
  if (lifeTime != 0) p.rating_time_delay = lifeTime;
  if (RatePrompt::Current) RatePrompt::Current->ShowLikeUsPanel();
  StoreRateDate();
  Log::Info("ShowRateUsPanel2");
}

void LevelUpPanel::Describe(nlohmann::json& out) const {
  out["_levelUpBonusMoney"] = DescribeMoney(_levelUpBonusMoney);
  auto text = [](const Text* label) { return label ? label->text : std::string(); };
  out["levelUpRewardText"] = text(levelUpRewardText);
  out["levelUpRewardX3Text"] = text(levelUpRewardX3Text);
  out["levelUpRewardX5Text"] = text(levelUpRewardX5Text);
  out["xvalueText"] = text(xvalueText);
  out["btnCloseLevelUp"] = btnCloseLevelUp && btnCloseLevelUp->IsOn();
  // The amount above outlives the payment, so this flag tells whether it can still be taken.
  out["offered"] = _offered;
}

}  // namespace kindling
