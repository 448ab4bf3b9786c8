#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/economy_screen.hpp"
#include "core/money.hpp"
#include "platform/scene/component.hpp"
#include "ui/modal_panels.hpp"

namespace kindling {

class Button;
class ParticleSystem;
class RewardButton;
class SceneObject;
class ScreenLinks;
class ScreenTutorial;
class Text;

// The gameplay screen: money and gems, the three upgrade buttons with the rewarded-upgrade
// offer (gameplay_gui_upgrades.cpp), the panel stack every modal panel opens through
// (gameplay_gui_panels.cpp) and the end of a level on the screen (gameplay_gui_level_end.cpp).
// Public fields are the scene's references; the scene builder sets them.
class GamePlayGui : public Component, public EconomyScreen {
 public:
  static inline GamePlayGui* instance = nullptr;

  static constexpr float kMoveAbleSeconds = 2.0f;
  static constexpr float kBurstSeconds = 0.75f;
  static constexpr float kRvOfferDelaySeconds = 2.0f;
  static constexpr float kCrossButtonDelaySeconds = 2.0f;
  static constexpr float kHideUiDelaySeconds = 1.0f;

  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // --- money and gems ---
  void UpdateMoney();
  void UpdateGems() override;
  void ShowCoinParticle() override;
  void ShowMoveAbleCoins();
  void ShowMoveAbleGems() override;
  void HideMoveAbleCoins();
  void HideMoveAbleGems();
  void CashPopUp();
  void GemPopUp();

  // --- upgrades (gameplay_gui_upgrades.cpp) ---
  void IsUpdateRvAvailable();
  void UpdateFarmerEarning();
  void UpdateEmployeeSpeed();
  void UpdateEmployeeCount();
  void UpdateEmployeeEarningWithAd();
  void UpdateEmployeeSpeedWithAd();
  void UpdateEmployeeCountWithAd();
  void UpdateTabUi();
  void IsUpdateAvailable();
  void UpdateEmployeeTextStats();
  void updateCounttext();
  bool IsAllowToShowRvUpgrade() const;
  void UpdateRvUpgrades();
  void ShowRvButton(int index);
  void DisableRvButton();
  bool IsRvButtonActive() const { return _isRvButtonActive; }
  // Restarts a purchase burst and switches it off 0.75 s after the last restart.
  void DisableParticle(SceneObject* particle);
  void ButtonPopUp(SceneObject& object);
  void UpgradeTagActive(SceneObject* tag, Button* button);
  void ResetUpgradeTag(SceneObject* tag);
  // The gain labels, and the finished look of an upgrade at its maximum.
  void ShowUpgradeLooks();

  // --- panel stack (gameplay_gui_panels.cpp), kept by the owner of the modal panels ---
  ModalPanels& Panels() { return *_panels; }
  const ModalPanels& Panels() const { return *_panels; }
  // The player's press opens a panel over the one on top.
  void PushObject(SceneObject* panel);
  // Closes the panel on top, whoever's it is: for a panel's own close button.
  void PopObject();
  void PopVIPObject();
  // Closes this panel wherever it is, and only it: for a part closing its own panel.
  void ClosePanel(SceneObject* panel);
  // A panel that comes on its own: shown when no other is up, else it waits its turn.
  void OfferPanel(SceneObject* panel, PanelTurn turn, std::function<void()> shown = {});
  bool IsStackEmpty() const { return _panels->Stack().empty(); }
  // A panel is up or an advertisement covers the screen: the visitor ignores taps meanwhile.
  bool IsOtherPanelOpen() const { return _panels->IsUp(); }
  const std::vector<SceneObject*>& UiStack() const { return _panels->Stack(); }
  // The level end's controls, shown only while no panel covers them.
  void ShowNextLevelPanel(bool on);
  void LevelUpButtonClick();
  void SuperCloudButtonClick();
  void SpeedBoosterButtonClick();
  void GoldenWaterButtonClick();
  void SettingOpen();
  void ShowWellUpdatePanelSimple();
  void ShowWellUpdatePanelPrestige();
  void ActiveTruckSellingPanel();
  void OnInAppButtonClick();
  void HideSettingPanel();
  void BackFromUpgradeButton();
  void HideTruckSellingPanel();
  void OnInAppHideButtonClick();
  void ThroughShop();
  void HideNotEnoughGemsPanel();
  void ShowNotEnoughCashPanel();
  void NotEnoughCashInappBtn();
  void ShowVipDogUpdatePanel();
  void GetVipReward();
  void GiveVIPReward() {}

  // --- level end (gameplay_gui_level_end.cpp) ---
  void ActiveCongratsPanel();
  void ActiveCrossButton();
  void HideCongratsGemsPanel();
  void GetCongratsBonus();
  void CongratsCommonFun();
  // A figure found complete at the start: the level end comes back where it was left, with the
  // congratulations panel while its gems are unpaid, else the fire and skip controls.
  void ResumeLevelEnd();
  // The level-up bonus and the visitor's gift still owed from before a quit or a kill open
  // again at the start, each through its usual way in (the level end's gems and the welcome
  // back come back through their own).
  void ResumeOpenOffers();
  void HideUI();
  void FireAndSkipPanel(bool flag);
  void ActiveFireConformationPanel();
  void ActiveHand();
  void GetFire();
  void DirectFire();

  const char* DescribedName() const override { return "GamePlayGui"; }
  void Describe(nlohmann::json& out) const override;

  // --- upgrade side ---
  Text* totalMoney = nullptr;
  Text* totalGemsText = nullptr;
  SceneObject* moveAbleCoins = nullptr;
  SceneObject* moveAbleGems = nullptr;
  std::vector<ParticleSystem*> coinParticle;
  // Each button's first child is its affordability marker.
  Button* farmerEarningButton = nullptr;
  Button* farmerSpeedButton = nullptr;
  Button* farmerCountButton = nullptr;
  // A padlock on each card while it costs more than the money, so "too dear" does not rest on
  // the card's grey alone.
  SceneObject* farmerEarningLock = nullptr;
  SceneObject* farmerSpeedLock = nullptr;
  SceneObject* farmerCountLock = nullptr;
  // Each tag's first child is scaled horizontally as it appears.
  SceneObject* workerEarningUpGradeTag = nullptr;
  SceneObject* workerSpeedUpGradeTag = nullptr;
  SceneObject* workerCountUpGradeTag = nullptr;
  SceneObject* workerEarningParticle = nullptr;
  SceneObject* workerSpeedParticle = nullptr;
  SceneObject* workerCountParticle = nullptr;
  Text* farmerEarningPrice = nullptr;
  Text* farmerSpeedPriceText = nullptr;
  Text* farmerCountPriceText = nullptr;
  Text* farmerEarningLevelText = nullptr;
  Text* farmerSpeedLevelText = nullptr;
  Text* farmerCountLevelText = nullptr;
  // What the next step of each upgrade gives ("+20 per stick", "+0.1 speed", "+1 worker").
  Text* farmerEarningGainText = nullptr;
  Text* farmerSpeedGainText = nullptr;
  Text* farmerCountGainText = nullptr;
  ScreenTutorial* tutorialManager = nullptr;
  // Hire, speed, profit: the order of GameManager::UpgradeMaxPriceIndex().
  std::array<RewardButton*, 3> upgradeRvButtons{};
  ScreenLinks* links = nullptr;

  // --- panels ---
  SceneObject* levelUpPanel = nullptr;
  SceneObject* superCloudPanel = nullptr;
  SceneObject* speedBoosterPanel = nullptr;
  SceneObject* goldenWaterPanel = nullptr;
  SceneObject* settingPanel = nullptr;
  SceneObject* wellPanelUpgrade = nullptr;
  SceneObject* wellPanelPrestige = nullptr;
  SceneObject* vipDogPanel = nullptr;
  SceneObject* truckSellingPanel = nullptr;
  SceneObject* shopPanel = nullptr;
  SceneObject* notEnoughCash = nullptr;
  SceneObject* superCloud = nullptr;
  SceneObject* goldenWater = nullptr;
  SceneObject* speedBoost = nullptr;
  bool isShopOpen = false;
  bool isThroughLevelUpPanel = false;
  Text* vipDogBonusText = nullptr;

  // --- level end ---
  SceneObject* congratsPanel = nullptr;
  SceneObject* congratsCrossButton = nullptr;
  Text* currentGemsOnLevel = nullptr;
  Text* doubleGemsOnLevel = nullptr;
  int gemsOnLevel = 0;
  SceneObject* fireAndSkipPanel = nullptr;
  SceneObject* fireButton = nullptr;
  SceneObject* fireConformationPanelHand = nullptr;
  SceneObject* vipManager = nullptr;
  SceneObject* vipButton = nullptr;
  SceneObject* vipPanel = nullptr;
  bool stopVip = false;
  SceneObject* nextLevelPanel = nullptr;
  SceneObject* offlineBonusManager = nullptr;
  SceneObject* totalMoneyParent = nullptr;
  SceneObject* totalCurrencyParent = nullptr;

 private:
  // Feedback through the sound manager and the vibration manager, when they exist.
  void ScreenStart();
  static void ButtonSound();
  static void PanelVibration();
  void SetMoneyLabel(Text* label, const Money& amount) const;
  void SetStepLabel(Text* label, int step) const;
  // The upgrade-pressed event for steps 1, 6, 11, ... (the step before the purchase).
  void LogUpgradeStep(const char* placement, int stepBefore) const;
  void PopUpScale(SceneObject* object);
  void PayCongratsGems(int gems);
  void Subscribe();
  void Unsubscribe();

  bool _isRvButtonActive = false;
  int _rvOfferIndex = -1;
  Money _tempMoney;
  std::string _levelText = "lvl";
  std::string _maxText = "MAX";
  int _particleIndex = 0;
  ModalPanels* _panels = nullptr;
  Money _vipBonusMoney;
  bool _isHideUiCalled = false;
  bool _subscribed = false;
  bool _claimed = false;
};

}  // namespace kindling
