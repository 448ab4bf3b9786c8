/*
 * Drives the gameplay screen's panel stack, the sequence that ends a level and the settings panel,
 * partly by calling the GUI directly and partly by pressing buttons by object name. Opening a
 * panel pushes it and hides the one beneath; closing pops it and uncovers what was there, while
 * panels that arrive on their own queue for an empty stack. The level-end tests follow one path:
 * congratulations, its close button, the gem reward, then the fire controls or a camera move.
 * Delays are checked by advancing time to just before and just after the expected moment. The
 * screen, game manager, store and counting links all come from the shared ScreenTest fixture.
 */
#include <gtest/gtest.h>

#include "core/settings_script.hpp"
#include "screen_fixture.hpp"

namespace kindling::testing {
namespace {

using PanelStack = ScreenTest;

TEST_F(PanelStack, TwoPushesThenAPopShowTheFirstPanelAgain) {
  EXPECT_TRUE(gui->IsStackEmpty());
  gui->SettingOpen();
  gui->LevelUpButtonClick();
  EXPECT_FALSE(Shown(gui->settingPanel));
  EXPECT_TRUE(Shown(gui->levelUpPanel));
  EXPECT_TRUE(gui->IsOtherPanelOpen());

  gui->PopObject();
  EXPECT_TRUE(Shown(gui->settingPanel));
  EXPECT_FALSE(Shown(gui->levelUpPanel));
  // The settings panel is still up: the visitor keeps ignoring taps.
  EXPECT_TRUE(gui->IsOtherPanelOpen());

  // Closing the last panel by its own hide method must leave the stack as empty as a pop does,
  // otherwise IsOtherPanelOpen would stay true with nothing on screen.
  gui->HideSettingPanel();
  EXPECT_TRUE(gui->IsStackEmpty());
  EXPECT_FALSE(Shown(gui->settingPanel));
  EXPECT_FALSE(gui->IsOtherPanelOpen());
  gui->PopObject();  // an empty stack: nothing
  EXPECT_TRUE(gui->IsStackEmpty());
}

TEST_F(PanelStack, PanelsOpenByTheirButtonsAndCloseByTheirCrosses) {
  ASSERT_TRUE(automation::PressButton(app, "settingButton") == automation::PressResult::Pressed);
  EXPECT_TRUE(Shown(gui->settingPanel));
  // The panel's backdrop keeps taps away from the screen behind it.
  ASSERT_TRUE(automation::PressButton(app, "settingPanelCloseButton") == automation::PressResult::Pressed);
  EXPECT_TRUE(gui->IsStackEmpty());

  ASSERT_TRUE(automation::PressButton(app, "shopButton") == automation::PressResult::Pressed);
  EXPECT_TRUE(gui->isShopOpen);
  // The size stays 1 because the shop refuses a second opening, unlike SettingOpen, which stacks a
  // second entry. That is why the single close press below is enough to empty the stack.
  gui->OnInAppButtonClick();  // already open: nothing
  EXPECT_EQ(gui->UiStack().size(), 1u);
  ASSERT_TRUE(automation::PressButton(app, "shopPanelCloseButton") == automation::PressResult::Pressed);
  EXPECT_FALSE(gui->isShopOpen);
  EXPECT_TRUE(gui->IsStackEmpty());
}

// Each step swaps the only entry: level-up, not enough cash, shop, level-up. The stack therefore
// holds no record of the way back; isThroughLevelUpPanel carries it, and closing the shop uses the
// flag up. Left set, it would describe a route that is already finished.
TEST_F(PanelStack, ShopReachedFromTheLevelUpPanelReturnsToIt) {
  gui->LevelUpButtonClick();
  gui->isThroughLevelUpPanel = true;
  gui->ShowNotEnoughCashPanel();  // replaces the level-up panel
  EXPECT_EQ(gui->UiStack(), (std::vector<SceneObject*>{gui->notEnoughCash}));
  gui->NotEnoughCashInappBtn();
  EXPECT_EQ(gui->UiStack(), (std::vector<SceneObject*>{gui->shopPanel}));
  gui->OnInAppHideButtonClick();
  EXPECT_EQ(gui->UiStack(), (std::vector<SceneObject*>{gui->levelUpPanel}));
  EXPECT_TRUE(Shown(gui->levelUpPanel));
  EXPECT_FALSE(gui->isThroughLevelUpPanel);
}

// Each push is an entry of its own even for the same object, so the first pop must not hide a
// panel that the remaining entry still needs.
TEST_F(PanelStack, SamePanelPushedTwiceStaysShownUntilPoppedTwice) {
  gui->SettingOpen();
  gui->SettingOpen();
  EXPECT_TRUE(Shown(gui->settingPanel));
  gui->PopObject();
  EXPECT_TRUE(Shown(gui->settingPanel));
  gui->PopObject();
  EXPECT_FALSE(Shown(gui->settingPanel));
}

// Panels that come on their own while one is up wait, and take their turns in the stated order
// whatever order they came in, one at a time, each a frame after the one before has closed.
TEST_F(PanelStack, PanelsThatComeOnTheirOwnWaitAndTakeTheirTurnsInOrder) {
  SceneObject& rating = Named("likeGamePanel");
  SceneObject& welcomeBack = Named("offlinePanel");
  SceneObject& backupOffer = Named("saveOfferPanel");
  gui->SettingOpen();
  gui->OfferPanel(&rating, PanelTurn::Rating);
  gui->OfferPanel(&welcomeBack, PanelTurn::WelcomeBack);
  gui->OfferPanel(gui->congratsPanel, PanelTurn::LevelComplete);
  gui->OfferPanel(&backupOffer, PanelTurn::BackupOffer);
  gui->OfferPanel(&welcomeBack, PanelTurn::WelcomeBack);  // already waiting: once is enough
  Frames(2);
  EXPECT_EQ(gui->UiStack(), (std::vector<SceneObject*>{gui->settingPanel}));
  EXPECT_FALSE(Shown(&rating));
  // Offered as rating, welcome back, level complete, backup; shown as backup, level complete,
  // welcome back, rating. The stack is empty right after each pop because the next panel comes
  // with the following frame. A duplicate welcome-back entry would turn up here in place of the
  // rating panel.
  for (SceneObject* next : {&backupOffer, gui->congratsPanel, &welcomeBack, &rating}) {
    gui->PopObject();
    EXPECT_TRUE(gui->IsStackEmpty());
    Frames(1);
    EXPECT_EQ(gui->UiStack(), (std::vector<SceneObject*>{next})) << next->name;
    EXPECT_TRUE(Shown(next));
  }
  // A waiting panel closed by its owner never comes.
  gui->OfferPanel(&welcomeBack, PanelTurn::WelcomeBack);
  // The rating panel from the loop is still up, so the welcome-back offer is waiting when it is
  // withdrawn. The pop then closes the rating panel, and the two frames give a leftover offer time
  // to appear.
  gui->ClosePanel(&welcomeBack);
  gui->PopObject();
  Frames(2);
  EXPECT_TRUE(gui->IsStackEmpty());
}

// The level end's controls are covered by any panel and come back when the last one closes.
TEST_F(PanelStack, ThePanelsCoverTheLevelEndControlsUntilTheyClose) {
  gui->FireAndSkipPanel(true);
  EXPECT_TRUE(Shown(gui->fireAndSkipPanel));
  gui->SettingOpen();
  gui->ShowNotEnoughCashPanel();
  EXPECT_FALSE(Shown(gui->fireAndSkipPanel));
  // One close uncovers the controls after two openings, since ShowNotEnoughCashPanel replaces the
  // settings panel rather than stacking on it.
  gui->HideNotEnoughGemsPanel();
  EXPECT_TRUE(Shown(gui->fireAndSkipPanel));
  // Swaps which control is switched on before covering them again: closing the panel must bring
  // back only the next-level control, not the fire controls that were turned off.
  gui->FireAndSkipPanel(false);
  gui->ShowNextLevelPanel(true);
  gui->OfferPanel(gui->congratsPanel, PanelTurn::LevelComplete);
  EXPECT_FALSE(Shown(gui->fireAndSkipPanel));
  EXPECT_FALSE(Shown(gui->nextLevelPanel));
  gui->ClosePanel(gui->congratsPanel);
  EXPECT_FALSE(Shown(gui->fireAndSkipPanel));
  EXPECT_TRUE(Shown(gui->nextLevelPanel));
}

TEST_F(PanelStack, TruckPanelOpensOnlyOnAnEmptyStack) {
  gui->SettingOpen();
  gui->ActiveTruckSellingPanel();
  EXPECT_FALSE(Shown(gui->truckSellingPanel));
  gui->PopObject();
  gui->ActiveTruckSellingPanel();
  EXPECT_TRUE(Shown(gui->truckSellingPanel));
  EXPECT_EQ(app.Store().GetInt("FirstTimeClickOnTruck"), 1);
}

using LevelEnd = ScreenTest;

TEST_F(LevelEnd, CongratulationsShowGemsAndItsCloseButtonAfterTwoSeconds) {
  // Set before the panel opens, as both labels derive from it: 10 is shown as "10" and, doubled,
  // as "20".
  Preferences::Instance().gems_on_level_complete = 10;
  gui->ActiveCongratsPanel();
  EXPECT_TRUE(Shown(gui->congratsPanel));
  EXPECT_EQ(gui->currentGemsOnLevel->text, "10");
  EXPECT_EQ(gui->doubleGemsOnLevel->text, "20");
  Seconds(1.9);
  EXPECT_FALSE(Shown(gui->congratsCrossButton));
  Seconds(0.2);
  EXPECT_TRUE(Shown(gui->congratsCrossButton));

  const int gems = gm->totalDiamonds;
  ASSERT_TRUE(automation::PressButton(app, "congratsCrossButton") == automation::PressResult::Pressed);
  EXPECT_FALSE(Shown(gui->congratsPanel));
  // The balance is compared only after three seconds, so the test does not require the gems to
  // land at the moment of the press.
  Seconds(3);
  EXPECT_EQ(gm->totalDiamonds, gems + 10);
}

// The three seconds spent waiting behind the settings panel already exceed the two-second delay.
// If the delay ran from the request, the close button would be there at 1.9 seconds after the
// panel's turn came.
TEST_F(LevelEnd, CongratulationsThatWaitedShowTheirCloseButtonTwoSecondsAfterTheyShow) {
  gui->SettingOpen();
  gui->ActiveCongratsPanel();
  Seconds(3);
  EXPECT_FALSE(Shown(gui->congratsPanel));
  gui->HideSettingPanel();
  Seconds(1.9);
  EXPECT_TRUE(Shown(gui->congratsPanel));
  EXPECT_FALSE(Shown(gui->congratsCrossButton));
  Seconds(0.2);
  EXPECT_TRUE(Shown(gui->congratsCrossButton));
}

// The preference is not set here, so the expected 20 rests on the fixture's reward of 10.
TEST_F(LevelEnd, AdvertisedRewardPaysDouble) {
  gui->ActiveCongratsPanel();
  const int gems = gm->totalDiamonds;
  gui->GetCongratsBonus();
  Seconds(3);
  EXPECT_EQ(gm->totalDiamonds, gems + 20);
}

// Closing the panel pays 10 and marks the reward collected. The later bonus call would add another
// 20 if that mark were ignored, giving 30 instead of 10.
TEST_F(LevelEnd, TheFiguresGemsArePaidOnceWhateverReopensThePanel) {
  gui->ActiveCongratsPanel();
  const int gems = gm->totalDiamonds;
  gui->HideCongratsGemsPanel();
  // A late drop re-runs completion; neither the panel nor its reward come back.
  gui->ActiveCongratsPanel();
  EXPECT_FALSE(Shown(gui->congratsPanel));
  gui->GetCongratsBonus();
  Seconds(3);
  EXPECT_EQ(gm->totalDiamonds, gems + 10);
  EXPECT_TRUE(gm->isCongratsCollected);
}

TEST_F(LevelEnd, FireControlsOneSecondAfterTheRewardAndOnlyOnce) {
  gui->ActiveCongratsPanel();
  Seconds(2.1);
  gui->HideCongratsGemsPanel();
  Seconds(0.9);
  EXPECT_FALSE(Shown(gui->fireAndSkipPanel));
  Seconds(0.2);
  EXPECT_TRUE(Shown(gui->fireAndSkipPanel));
  EXPECT_EQ(links.fireAnimations, 1);
  // The screen's controls go with it.
  EXPECT_FALSE(Shown(&Named("upgradePanel")));

  gui->FireAndSkipPanel(false);
  // Repeats the step that follows the reward; 1.5 seconds is longer than the one-second delay, so
  // a second showing would be caught.
  gui->CongratsCommonFun();
  Seconds(1.5);
  EXPECT_FALSE(Shown(gui->fireAndSkipPanel));
  EXPECT_EQ(links.fireAnimations, 1);
}

TEST_F(LevelEnd, NailAndJigsawLevelsEndWithoutFire) {
  for (CurrentLevelState state : {CurrentLevelState::NailState, CurrentLevelState::Jigsaw}) {
    SCOPED_TRACE(static_cast<int>(state));
    app.scenes.LoadNow("GamePlay");
    // Loading the scene again gives each level kind a fresh level end, with no reward collected in
    // the previous pass. The GUI pointer has to be fetched again from the new screen, and
    // cameraMoves is zeroed below so that the count of 1 belongs to this pass alone.
    gui = screen.gui;
    Frames(2);
    gm->currentLevelState = state;
    links.cameraMoves = 0;
    gui->ActiveCongratsPanel();
    gui->HideCongratsGemsPanel();
    Seconds(1.2);
    EXPECT_FALSE(Shown(gui->fireAndSkipPanel));
    EXPECT_EQ(links.cameraMoves, 1);
    gui->DirectFire();  // does nothing on these levels
    EXPECT_FALSE(gm->isFireButtonAlreadyClick);
  }
}

TEST_F(LevelEnd, FireButtonWorksOnlyWithAFinale) {
  gui->FireAndSkipPanel(true);
  EXPECT_EQ(automation::PressButton(app, "fireButton"), automation::PressResult::NotInteractable);

  // Without a finale the button is visible but cannot be pressed. The panel is shown again once
  // the finale exists, before the press is retried.
  links.hasFinale = true;
  gui->FireAndSkipPanel(true);
  ASSERT_EQ(automation::PressButton(app, "fireButton"), automation::PressResult::Pressed);
  EXPECT_TRUE(gm->isFireButtonAlreadyClick);
  EXPECT_FALSE(Shown(gui->fireAndSkipPanel));
  EXPECT_EQ(links.fireCharacters, 1);
  EXPECT_EQ(links.levelEndEvents, (std::vector<std::string>{"fire_pressed"}));
  EXPECT_EQ(gui->fireButton->transform.LocalPosition(), (Vec3{-188.0f, -372.0f, 0.0f}));
}

TEST_F(LevelEnd, CashPopUpSwellsAndSettles) {
  gui->CashPopUp();
  Seconds(0.1);
  EXPECT_GT(gui->totalMoneyParent->transform.LocalScale().x, 1.1f);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(gui->totalMoneyParent->transform.LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace kindling::testing

namespace kindling::testing {
namespace {

using SettingsPanel = ScreenTest;

// The switches start on for a first run, flip and persist when pressed, and read ON/OFF.
TEST_F(SettingsPanel, SwitchesFlipTheStoredSettingAndShowIt) {
  ASSERT_EQ(automation::PressButton(app, "settingButton"), automation::PressResult::Pressed);
  // Labels are read a frame after each press, while the stored value is what the press itself
  // changes.
  Frames(1);
  Text& sound = *Named("soundButtonState").GetComponent<Text>();
  EXPECT_EQ(app.Store().GetInt(SettingsScript::kSoundsKey), 1);
  EXPECT_EQ(sound.text, "ON");

  ASSERT_EQ(automation::PressButton(app, "soundButton"), automation::PressResult::Pressed);
  Frames(1);
  EXPECT_EQ(app.Store().GetInt(SettingsScript::kSoundsKey), 0);
  EXPECT_EQ(sound.text, "OFF");

  ASSERT_EQ(automation::PressButton(app, "vibrationButton"), automation::PressResult::Pressed);
  Frames(1);
  EXPECT_EQ(app.Store().GetInt(SettingsScript::kVibrationKey), 0);
  EXPECT_EQ(Named("vibrationButtonState").GetComponent<Text>()->text, "OFF");
}

// The rows beyond the first page are reached through MORE; BACK and the close button return to
// the first page, so the panel opens on it again.
TEST_F(SettingsPanel, MoreAndBackTurnThePagesAndTheClosedPanelOpensOnTheFirst) {
  const auto press = [this](const char* name) { return automation::PressButton(app, name); };
  ASSERT_EQ(press("settingButton"), automation::PressResult::Pressed);
  // NotFound is how a row on the hidden page answers a press, so it shows which page is up.
  EXPECT_EQ(press("saveButton"), automation::PressResult::NotFound);
  ASSERT_EQ(press("settingsMoreButton"), automation::PressResult::Pressed);
  EXPECT_EQ(press("soundButton"), automation::PressResult::NotFound);
  for (const char* row : {"adsConsentButton", "statisticsButton", "saveButton"}) {
    EXPECT_TRUE(Shown(&Named(row))) << row;
  }
  ASSERT_EQ(press("settingsBackButton"), automation::PressResult::Pressed);
  EXPECT_TRUE(Shown(&Named("soundButton")));
  EXPECT_FALSE(Shown(&Named("adsConsentButton")));

  // Closes from the second page without using BACK, so the reset to the first page has to come
  // from closing the panel.
  ASSERT_EQ(press("settingsMoreButton"), automation::PressResult::Pressed);
  ASSERT_EQ(press("settingPanelCloseButton"), automation::PressResult::Pressed);
  EXPECT_FALSE(Shown(gui->settingPanel));
  ASSERT_EQ(press("settingButton"), automation::PressResult::Pressed);
  EXPECT_TRUE(Shown(&Named("soundButton")));
  EXPECT_FALSE(Shown(&Named("saveButton")));
}

}  // namespace
}  // namespace kindling::testing
