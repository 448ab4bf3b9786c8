// The gameplay screen's panel openers and closers; the panels themselves are switched on and off
// by their one owner, ModalPanels (the top one shows, the ones below wait hidden).
#include <utility>

#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/screen_links.hpp"
#include "ui/screen_tutorial.hpp"

namespace kindling {

// A null panel returns before the sound, so a screen built without that panel gives no click for a
// press that opens nothing.
void GamePlayGui::PushObject(SceneObject* panel) {
  if (!panel) return;
  ButtonSound();
  _panels->Open(panel);
}

// Closing through here adds a vibration to what PopVIPObject does. The empty check comes first, so
// a close press with nothing open neither clicks nor vibrates.
void GamePlayGui::PopObject() {
  if (IsStackEmpty()) return;
  PopVIPObject();
  PanelVibration();
}

void GamePlayGui::PopVIPObject() {
  if (IsStackEmpty()) return;
  _panels->CloseTop();
  ButtonSound();
}

// The click depends on what Close returns, so asking to close a panel that Close reports as not
// closed stays silent.
void GamePlayGui::ClosePanel(SceneObject* panel) {
  if (_panels->Close(panel)) ButtonSound();
}

void GamePlayGui::OfferPanel(SceneObject* panel, PanelTurn turn, std::function<void()> shown) {
  _panels->Offer(panel, turn, std::move(shown));
}

void GamePlayGui::ShowNextLevelPanel(bool on) { _panels->SetControl(nextLevelPanel, on); }

void GamePlayGui::LevelUpButtonClick() {
  if (tutorialManager) tutorialManager->HideLevelTutorialPanel();
  PushObject(levelUpPanel);
}

void GamePlayGui::SuperCloudButtonClick() {
  PushObject(superCloudPanel);
  if (superCloud) superCloud->SwitchOff();
}

void GamePlayGui::SpeedBoosterButtonClick() {
  PushObject(speedBoosterPanel);
  if (speedBoost) speedBoost->SwitchOff();
}

void GamePlayGui::GoldenWaterButtonClick() {
  PushObject(goldenWaterPanel);
  if (goldenWater) goldenWater->SwitchOff();
}

void GamePlayGui::SettingOpen() { PushObject(settingPanel); }

void GamePlayGui::ShowWellUpdatePanelSimple() { PushObject(wellPanelUpgrade); }

void GamePlayGui::ShowWellUpdatePanelPrestige() { PushObject(wellPanelPrestige); }

void GamePlayGui::ActiveTruckSellingPanel() {
  // The truck panel never stacks over another one: while any panel is up, the press is dropped
  // before the first-time flag is touched.
  if (!IsStackEmpty()) return;
  PushObject(truckSellingPanel);
  SettingsStore& store = App::Current().Store();
  // The flag goes from 0 to 1 once and is saved at once; later openings read 1 and skip the write.
  if (store.GetInt("FirstTimeClickOnTruck", 0) == 0) {
    store.SetInt("FirstTimeClickOnTruck", 1);
    store.Save();
  }
}

void GamePlayGui::OnInAppButtonClick() {
  if (isShopOpen) return;
  // Set before the push, so a second press cannot stack the shop twice. OnInAppHideButtonClick
  // clears it again.
  isShopOpen = true;
  if (links) links->UpdateTimeWrapsValues();
  PushObject(shopPanel);
  if (links) links->LogShopOpen();
}

void GamePlayGui::HideSettingPanel() { PopObject(); }

void GamePlayGui::BackFromUpgradeButton() { PopObject(); }

void GamePlayGui::HideTruckSellingPanel() { PopObject(); }

void GamePlayGui::OnInAppHideButtonClick() {
  // The pop must come before LevelUpButtonClick. That call pushes the level-up panel on top, and a
  // pop after it would take down the panel just reopened.
  PopObject();
  if (isThroughLevelUpPanel) {
    LevelUpButtonClick();
    isThroughLevelUpPanel = false;
  }
  isShopOpen = false;
}

void GamePlayGui::ThroughShop() {
  if (!isThroughLevelUpPanel) return;
  LevelUpButtonClick();
  // Cleared after one return, so the next close does not bring the level-up panel back again.
  isThroughLevelUpPanel = false;
}

void GamePlayGui::HideNotEnoughGemsPanel() {
  PopObject();
  ThroughShop();
}

void GamePlayGui::ShowNotEnoughCashPanel() {
  ButtonSound();
  // Calling back() on an empty vector is undefined, so an empty stack passes null as the panel to
  // replace.
  _panels->Replace(IsStackEmpty() ? nullptr : UiStack().back(), notEnoughCash);
}

void GamePlayGui::NotEnoughCashInappBtn() {
  // The panel on top goes first, so the shop does not open over it.
  PopObject();
  OnInAppButtonClick();
}

void GamePlayGui::ShowVipDogUpdatePanel() {
  PushObject(vipDogPanel);
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // The cheapest upgrade on offer sets the bonus.
  Money base = gm->currentEarningUpgradePrice;
  // Keeps the smaller price at each step: with 500 for earning, 300 for speed and 400 for hiring,
  // base becomes 300 here and stays 300 on the next line.
  if (!Money::Less(base, gm->currentSpeedUpgradePrice)) base = gm->currentSpeedUpgradePrice;
  if (!Money::Less(base, gm->currentEmployeeCountPrice)) base = gm->currentEmployeeCountPrice;
  _vipBonusMoney = Money::Multiply(base, 1.8);
  const int percent = DataManager::Instance ? DataManager::Instance->CurrentPrestigeBonusPercent() : 0;
  // Dividing by 100.0 keeps the fraction, where integer division would turn 25 percent into 0.
  // With a base of 300 the bonus is 540, and 10 percent adds 54 for 594.
  _vipBonusMoney = _vipBonusMoney + Money::Multiply(_vipBonusMoney, percent / 100.0);
  const std::string amount = _vipBonusMoney.ToString();
  if (vipDogBonusText) vipDogBonusText->text = amount;
  Log::Info("paisa" + amount);
}

// Pays the amount ShowVipDogUpdatePanel stored, without working it out again, so a price change in
// between does not make the payment differ from the label.
void GamePlayGui::GetVipReward() {
  if (GameManager::Instance) GameManager::Instance->UpdateMoney(_vipBonusMoney);
  if (SoundManager::instance) SoundManager::instance->PlayOnLevelUp(HapticImpact::Light, 5);
}

}  // namespace kindling
