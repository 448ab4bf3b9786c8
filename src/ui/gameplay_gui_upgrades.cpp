// The upgrade side of the gameplay screen: the three upgrade buttons, their tags and bursts,
// and the rewarded-upgrade offer when nothing is affordable.
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"
#include "production/employee_manager.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"
#include "ui/screen_links.hpp"
#include "ui/screen_tutorial.hpp"

namespace kindling {
namespace {

// Exactly 1 turns the effects on. With any other value the upgrade tags, the purchase bursts and
// the hire particle are all skipped.
bool NewUiEffects() { return Preferences::Instance().new_ui_effects == 1; }

// A missing button counts as not pressable, so callers need no null check of their own and
// IsAllowToShowRvUpgrade treats it like an upgrade the player cannot buy.
bool Pressable(const Button* button) { return button && button->interactable; }

// A speed step as the player reads it: one decimal, or two when one would show 0.0.
std::string SpeedText(float value) {
  char text[32];
  // A step of 0.04 would print as 0.0 with one decimal, so it gets two and reads 0.04; 0.1 stays
  // 0.1. Zero itself keeps one decimal.
  const bool fine = value > 0.0f && value < 0.05f;
  std::snprintf(text, sizeof text, fine ? "%.2f" : "%.1f", static_cast<double>(value));
  return text;
}

void SetPressable(Button* button, bool pressable) {
  if (button) button->interactable = pressable;
}

// The affordability marker: the button's first child.
void SetMarker(Button* button, bool on) {
  // front() on an empty child list is undefined, so a button built without a marker is left alone.
  if (!button || button->Object().Children().empty()) return;
  button->Object().Children().front()->SetOn(on);
}

// A failing upgrade is reported and the game goes on; one bad press must not end the run.
template <class F>
void Guarded(std::string_view what, F&& step) {
  // Nothing is rolled back: what the step did before it threw stays done, and the rest of it, such
  // as the label updates and the pop-up, is skipped.
  try {
    step();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + e.what());
  } catch (...) {
    Log::Error(std::string(what) + "unknown failure");
  }
}

}  // namespace

void GamePlayGui::UpgradeTagActive(SceneObject* tag, Button* button) {
  // The button's state decides whether the tag appears, so callers must set it with SetPressable
  // first. For an upgrade at its maximum this turns the call into a no-op.
  if (!NewUiEffects() || !tag || !Pressable(button)) return;
  tag->SwitchOn();
  if (tag->Children().empty()) return;
  // A restart, not a second tween on the same bar: every paid stick refreshes the tags.
  Transform& bar = tag->Children().front()->transform;
  Tweens& tweens = App::Current().tweens;
  tweens.KillTweensOf(bar);
  tweens.ScaleAxisTo(bar, Axis::X, 1.0f, 0.2f).SetEase(Ease::Linear);
}

void GamePlayGui::ResetUpgradeTag(SceneObject* tag) {
  if (!NewUiEffects() || !tag) return;
  tag->SwitchOff();
  if (tag->Children().empty()) return;
  Transform& bar = tag->Children().front()->transform;
  // The tween is stopped before the scale is written; one still running would widen the bar again.
  // The zero width is where the next UpgradeTagActive starts growing from.
  App::Current().tweens.KillTweensOf(bar);
  bar.SetLocalScale(bar.LocalScale().WithX(0.0f));
}

// The full refresh after a change of money: it settles the three buttons first, then their tags,
// then the rewarded offer and the looks, because the later steps read the buttons' state and not
// the prices. IsUpdateAvailable is the lighter one, without tags, tutorial panels or offer.
void GamePlayGui::IsUpdateRvAvailable() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const Money money = gm->totalMoney;

  SetPressable(farmerEarningButton, Money::CanMinus(money, gm->currentEarningUpgradePrice));
  if (Pressable(farmerEarningButton)) {
    UpgradeTagActive(workerEarningUpGradeTag, farmerEarningButton);
  } else {
    ResetUpgradeTag(workerEarningUpGradeTag);
  }

  // Outside the price test on purpose of order: a full crew is reported to the tutorial even when
  // the money would not cover the hiring price.
  if (gm->isEmployeeCountMax && tutorialManager) tutorialManager->HiringAtMaximum();
  if (Money::CanMinus(money, gm->currentEmployeeCountPrice)) {
    // With a full crew the tag is reset and the button switched off, and the UpgradeTagActive call
    // below then does nothing because the button is not pressable.
    if (gm->isEmployeeCountMax) ResetUpgradeTag(workerCountUpGradeTag);
    SetPressable(farmerCountButton, !gm->isEmployeeCountMax);
    UpgradeTagActive(workerCountUpGradeTag, farmerCountButton);
    if (gm->countIndex <= 1 && tutorialManager) tutorialManager->ActiveHireMoreWorkerPanel();
  } else {
    ResetUpgradeTag(workerCountUpGradeTag);
    SetPressable(farmerCountButton, false);
  }

  if (Money::CanMinus(money, gm->currentSpeedUpgradePrice)) {
    // Affordable is not enough: at the speed maximum the button stays off, and the tag is reset
    // here since UpgradeTagActive only ever shows tags and never hides them.
    SetPressable(farmerSpeedButton, !gm->isSpeedMax);
    if (gm->isSpeedMax) ResetUpgradeTag(workerSpeedUpGradeTag);
    UpgradeTagActive(workerSpeedUpGradeTag, farmerSpeedButton);
  } else {
    SetPressable(farmerSpeedButton, false);
    ResetUpgradeTag(workerSpeedUpGradeTag);
  }

  // Must follow the three blocks above, as the offer depends on none of the buttons being
  // pressable. Level 1 makes no offer from here.
  if (Preferences::Instance().is_upgrade_button_rv == 1 && gm->currentLevel > 1) UpdateRvUpgrades();
  ShowUpgradeLooks();
}

void GamePlayGui::ShowUpgradeLooks() {
  const GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // The finished flags are set before the padlocks below, which read them: a maxed tile is not
  // pressable either and would otherwise get a padlock. The earning button's flag is not written
  // here, as that upgrade has no maximum in this code.
  if (farmerSpeedButton) farmerSpeedButton->finished = gm->isSpeedMax;
  if (farmerCountButton) farmerCountButton->finished = gm->isEmployeeCountMax;
  // The gold ring marks a tile that a tap buys now, and no other.
  for (Button* button : {farmerEarningButton, farmerSpeedButton, farmerCountButton}) SetMarker(button, Pressable(button));
  // The padlock on a tile that is neither bought up nor affordable.
  const std::pair<Button*, SceneObject*> locks[] = {
      {farmerEarningButton, farmerEarningLock}, {farmerSpeedButton, farmerSpeedLock}, {farmerCountButton, farmerCountLock}};
  for (const auto& [button, lock] : locks) {
    if (lock) lock->SetOn(button && !button->finished && !Pressable(button));
  }
  const auto show = [](Text* label, bool atMax, const std::string& gain) {
    if (!label) return;
    const std::string& shown = atMax ? std::string() : gain;
    // The label is written only when its text differs, so repeated refreshes with the same gain
    // leave it untouched.
    if (label->text != shown) label->text = shown;
  };
  show(farmerEarningGainText, false, "+" + gm->additionAmountOnUpgrade.ToString() + " per stick");
  show(farmerSpeedGainText, gm->isSpeedMax, "+" + SpeedText(gm->employeeSpeedUpgradeValue) + " speed");
  show(farmerCountGainText, gm->isEmployeeCountMax, "+1 worker");
}

bool GamePlayGui::IsAllowToShowRvUpgrade() const {
  // Reads the buttons' state and not the money, so the answer is only as fresh as the last refresh
  // of all three.
  return !Pressable(farmerEarningButton) && !Pressable(farmerSpeedButton) && !Pressable(farmerCountButton);
}

void GamePlayGui::UpdateRvUpgrades() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (_isRvButtonActive) {
    // A standing offer is kept while nothing is affordable, even if UpgradeMaxPriceIndex would now
    // name another upgrade. Once a button becomes pressable the offer is withdrawn, and the loop
    // below finds no match because it asks the same question.
    if (IsAllowToShowRvUpgrade()) return;
    DisableRvButton();
  }
  const int index = gm->UpgradeMaxPriceIndex();
  for (int i = 0; i < static_cast<int>(upgradeRvButtons.size()); ++i) {
    const RewardButton* offer = upgradeRvButtons[static_cast<std::size_t>(i)];
    // Only the slot named by the index can be offered, and only once its rvLoaded is set. If that
    // slot is not ready, no other takes its place and the method ends without an offer.
    if (index == i && IsAllowToShowRvUpgrade() && offer && offer->rvLoaded) {
      ShowRvButton(i);
      return;
    }
  }
  DisableRvButton();
}

void GamePlayGui::ShowRvButton(int index) {
  // The offer counts as active from this moment, though its button appears only after the delay.
  // IsRvButtonActive is therefore already true during the wait, and UpdateRvUpgrades does not
  // restart the timer on every refresh.
  _isRvButtonActive = true;
  _rvOfferIndex = index;
  // Only the latest offer may come up: an offer withdrawn and made again within the 2 s must
  // not show two buttons.
  CancelCall("ShowRvButton");
  CallLater("ShowRvButton", kRvOfferDelaySeconds, [this] {
    // Checked again when the timer fires; an index of -1 would become a huge subscript after the
    // cast.
    if (!_isRvButtonActive || _rvOfferIndex < 0) return;
    if (RewardButton* offer = upgradeRvButtons[static_cast<std::size_t>(_rvOfferIndex)]) offer->Object().SwitchOn();
  });
}

void GamePlayGui::DisableRvButton() {
  if (!_isRvButtonActive) return;
  // Withdrawing has two halves: a button still waiting for its delay is cancelled here, and one
  // already on screen is switched off below. All three slots are swept, not just the one in
  // _rvOfferIndex.
  CancelCall("ShowRvButton");
  for (RewardButton* offer : upgradeRvButtons) {
    if (offer && offer->Object().IsOn()) offer->Object().SwitchOff();
  }
  _isRvButtonActive = false;
  _rvOfferIndex = -1;
}

void GamePlayGui::DisableParticle(SceneObject* particle) {
  if (!NewUiEffects() || !particle) return;
  particle->SwitchOff();
  particle->SwitchOn();
  // One timer per burst, named after it: a new purchase restarts the 0.75 s.
  const char* name = particle == workerEarningParticle ? "DisableEarningParticle"
                     : particle == workerSpeedParticle ? "DisableSpeedParticle"
                                                       : "DisableCountParticle";
  // Without the cancel the earlier timer would cut the new burst short: with purchases at 0 s and
  // 0.5 s it would end at 0.75 s instead of 1.25 s. The callback holds a bare pointer, so the
  // particle must outlive the timer.
  CancelCall(name);
  CallLater(name, kBurstSeconds, [particle] { particle->SwitchOff(); });
}

void GamePlayGui::LogUpgradeStep(const char* placement, int stepBefore) const {
  if ((stepBefore - 1) % 5 != 0 || !links) return;
  // The step is appended to the placement, so the sixth speed step is logged as speed_upgrade_6
  // and the seventh, where 6 % 5 is 1, is not logged.
  links->LogUpgradePressed(std::string(placement) + std::to_string(stepBefore));
}

void GamePlayGui::UpdateFarmerEarning() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  Guarded("Exception occur at UpdateFarmerEarning while Upgrade Pressed ", [&] {
    // The price is tested again at the press, since the button's state dates from the last
    // refresh.
    if (Money::CanMinus(gm->totalMoney, gm->currentEarningUpgradePrice)) {
      // Logged before the game manager makes the purchase, so the event carries the step the
      // player was on. The price and level labels are set after it, from the new values.
      LogUpgradeStep("earning_upgrade_", gm->earningIndex);
      ResetUpgradeTag(workerEarningUpGradeTag);
      // The other two bursts are cut off so that only the latest purchase shows one. Their timers
      // may still fire, but only switch off what is already off.
      if (workerSpeedParticle) workerSpeedParticle->SwitchOff();
      if (workerCountParticle) workerCountParticle->SwitchOff();
      DisableParticle(workerEarningParticle);
      gm->UpdateEmployeeEarning();
      SetMoneyLabel(farmerEarningPrice, gm->currentEarningUpgradePrice);
      SetStepLabel(farmerEarningLevelText, gm->earningIndex);
      ButtonSound();
    }
    // Outside the price test, so the button answers a press even when nothing was bought.
    if (farmerEarningButton) ButtonPopUp(farmerEarningButton->Object());
  });
}

void GamePlayGui::UpdateEmployeeSpeed() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  Guarded("Exception occur at UpdateEmployeeSpeed while Upgrade Pressed ", [&] {
    if (Money::CanMinus(gm->totalMoney, gm->currentSpeedUpgradePrice)) {
      LogUpgradeStep("speed_upgrade_", gm->speedIndex);
      ResetUpgradeTag(workerSpeedUpGradeTag);
      if (workerEarningParticle) workerEarningParticle->SwitchOff();
      if (workerCountParticle) workerCountParticle->SwitchOff();
      DisableParticle(workerSpeedParticle);
      gm->UpdateEmployeeSpeed();
      // Read after the purchase, which may have been the last step. The marker is then cleared
      // straight away, without waiting for the next ShowUpgradeLooks.
      if (gm->isSpeedMax) {
        if (farmerSpeedPriceText) farmerSpeedPriceText->text = _maxText;
        SetMarker(farmerSpeedButton, false);
      } else {
        SetMoneyLabel(farmerSpeedPriceText, gm->currentSpeedUpgradePrice);
      }
      SetStepLabel(farmerSpeedLevelText, gm->speedIndex);
      ButtonSound();
    }
    if (farmerSpeedButton) ButtonPopUp(farmerSpeedButton->Object());
  });
}

void GamePlayGui::UpdateEmployeeCount() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  Guarded("Exception occur at UpdateEmployeeCount while Upgrade Pressed ", [&] {
    SetPressable(farmerCountButton, true);
    if (Money::CanMinus(gm->totalMoney, gm->currentEmployeeCountPrice)) {
      LogUpgradeStep("hire_upgrade_", gm->countIndex);
      ResetUpgradeTag(workerCountUpGradeTag);
      if (workerEarningParticle) workerEarningParticle->SwitchOff();
      if (workerSpeedParticle) workerSpeedParticle->SwitchOff();
      DisableParticle(workerCountParticle);
      if (NewUiEffects()) {
        gm->isHiring = true;
        if (links) links->PlayHireParticle();
      }
      gm->UpdateEmployeeCount();
      if (gm->isEmployeeCountMax) {
        // The purchase that fills the crew says "Max"; later refreshes say "MAX".
        if (farmerCountPriceText) farmerCountPriceText->text = "Max";
      } else {
        SetMoneyLabel(farmerCountPriceText, gm->currentEmployeeCountPrice);
      }
      UpdateMoney();
      if (tutorialManager) tutorialManager->HideHireWorkerTutorialPanel();
      ButtonSound();
      SetStepLabel(farmerCountLevelText, gm->countIndex);
    }
    if (farmerCountButton) ButtonPopUp(farmerCountButton->Object());
  });
}

// The rewarded path tests no price and plays no tag, burst or pop-up. The log comes before the
// upgrade for the same reason as in a paid purchase, and ShowUpgradeLooks comes last so that it
// shows the state the upgrade left behind.
void GamePlayGui::UpdateEmployeeEarningWithAd() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  Guarded("Exception occur at UpdateEmployeeEarningWithAd ", [&] {
    LogUpgradeStep("earning_upgrade_", gm->earningIndex);
    gm->UpdateEmployeeEarningWithAd();
    SetStepLabel(farmerEarningLevelText, gm->earningIndex);
    ButtonSound();
    ShowUpgradeLooks();
  });
}

void GamePlayGui::UpdateEmployeeSpeedWithAd() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  Guarded("Exception occur at UpdateEmployeeSpeedWithAd ", [&] {
    LogUpgradeStep("speed_upgrade_", gm->speedIndex);
    gm->UpdateEmployeeSpeedWithAd();
    // The free step can reach the maximum too, so the price label has to switch to the maximum
    // text here as well.
    if (gm->isSpeedMax) {
      if (farmerSpeedPriceText) farmerSpeedPriceText->text = _maxText;
    } else {
      SetMoneyLabel(farmerSpeedPriceText, gm->currentSpeedUpgradePrice);
    }
    SetStepLabel(farmerSpeedLevelText, gm->speedIndex);
    ButtonSound();
    ShowUpgradeLooks();
  });
}

void GamePlayGui::UpdateEmployeeCountWithAd() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  Guarded("Exception occur at UpdateEmployeeCountWithAd ", [&] {
    LogUpgradeStep("hire_upgrade_", gm->countIndex);
    gm->UpdateEmployeeCountWithAd();
    if (gm->isEmployeeCountMax) {
      if (farmerCountPriceText) farmerCountPriceText->text = _maxText;
    } else {
      SetMoneyLabel(farmerCountPriceText, gm->currentEmployeeCountPrice);
    }
    SetStepLabel(farmerCountLevelText, gm->countIndex);
    ButtonSound();
    ShowUpgradeLooks();
  });
}

void GamePlayGui::UpdateTabUi() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  UpdateEmployeeTextStats();
  // These lines only switch buttons off. Switching them on needs the money and is left to
  // IsUpdateAvailable and IsUpdateRvAvailable. They run before ShowUpgradeLooks, which takes
  // markers and padlocks from the buttons' state.
  if (gm->isEmployeeCountMax) SetPressable(farmerCountButton, false);
  if (gm->isSpeedMax) SetPressable(farmerSpeedButton, false);
  ShowUpgradeLooks();
}

void GamePlayGui::IsUpdateAvailable() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const Money money = gm->totalMoney;
  auto refresh = [&](Button* button, SceneObject* lock, bool atMax, const Money& price) {
    // One result drives all three signs. An upgrade at its maximum gets no press, marker or
    // padlock; below it, the tile shows the marker when the money covers the price and the padlock
    // when it does not.
    const bool pressable = !atMax && Money::CanMinus(money, price);
    SetPressable(button, pressable);
    SetMarker(button, pressable);
    if (lock) lock->SetOn(!atMax && !pressable);
  };
  refresh(farmerCountButton, farmerCountLock, gm->isEmployeeCountMax, gm->currentEmployeeCountPrice);
  refresh(farmerSpeedButton, farmerSpeedLock, gm->isSpeedMax, gm->currentSpeedUpgradePrice);
  refresh(farmerEarningButton, farmerEarningLock, false, gm->currentEarningUpgradePrice);
  UpdateTabUi();
}

// Touches only the price labels, not the levels or the buttons, so it can run without changing
// what is pressable.
void GamePlayGui::UpdateEmployeeTextStats() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (gm->isEmployeeCountMax) {
    if (farmerCountPriceText) farmerCountPriceText->text = _maxText;
  } else {
    SetMoneyLabel(farmerCountPriceText, gm->currentEmployeeCountPrice);
  }
  if (gm->isSpeedMax) {
    if (farmerSpeedPriceText) farmerSpeedPriceText->text = _maxText;
  } else {
    SetMoneyLabel(farmerSpeedPriceText, gm->currentSpeedUpgradePrice);
  }
  SetMoneyLabel(farmerEarningPrice, gm->currentEarningUpgradePrice);
}

void GamePlayGui::updateCounttext() {
  CallLater("updateCounttext", 1.0f, [this] {
    // The count is read when the timer fires, not when it is set, so workers added or removed
    // during that second are included. Without an employee manager by then the label keeps its
    // text.
    if (EmployeeManager::Instance) SetStepLabel(farmerCountLevelText, EmployeeManager::Instance->activeEmployeeCount);
  });
}

}  // namespace kindling
