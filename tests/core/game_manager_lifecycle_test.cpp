#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/economy_roster.hpp"
#include "economy_fixture.hpp"
#include "lifecycle_fixture.hpp"
#include "platform/log/log.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/render/light.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "scenes/gameplay_screen_builder.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/hud_script.hpp"

namespace kindling {
namespace {

using testing::FakeRoster;
using testing::LifecycleTest;

class GameManagerLifecycle : public LifecycleTest {};

TEST_F(GameManagerLifecycle, AVeryFirstStartPlaysFromTheStartingPricesAndTheNextStartLoadsTheSave) {
  onBuild = [](Scene&, GameManager& g) {
    g.startingEarningUpgradePrice = Money(700.0);
    g.startingEmployeeCountUpgradePrice = Money(900.0);
    g.currentEmployeeCountPrice = Money(1.0);  // replaced by the starting price on a first start
  };
  StartLevel();
  EXPECT_TRUE(gm->IsDataLoaded());
  EXPECT_EQ(Data().IsFirstTimeStart(), 1);
  EXPECT_EQ(gm->TotalEmployeesUnlocked(), 1);
  EXPECT_DOUBLE_EQ(gm->currentEarningUpgradePrice.Purge(), 700.0);
  EXPECT_DOUBLE_EQ(gm->currentEmployeeCountPrice.Purge(), 900.0);
  EXPECT_EQ(Preferences::Instance().isOneTimeDataSet, 1);
  // The tunables were stored in one go at the first frame, the start flag with them.
  EXPECT_EQ(store->GetInt("isOneTimeDataSet"), 1);
  EXPECT_GE(store->SaveCount(), 1u);

  gm->totalMoney = Money(12345.0);
  gm->totalDiamonds = 42;
  gm->UpdateEmployeeEarning();
  gm->UpdateEmployeeSpeed();
  gm->currentLevel = 4;
  const Money earningPrice = gm->currentEarningUpgradePrice;
  const float speed = gm->employeeSpeed;
  app.Pause(true);
  app.Pause(false);

  onBuild = nullptr;
  StartLevel();  // the next level: a fresh game manager loads everything from the store
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 12345.0 - 700.0 - 500.0);
  EXPECT_EQ(gm->totalDiamonds, 42);
  EXPECT_EQ(gm->earningIndex, 2);
  EXPECT_EQ(gm->speedIndex, 2);
  EXPECT_EQ(gm->currentLevel, 4);
  EXPECT_DOUBLE_EQ(gm->currentEarningUpgradePrice.Purge(), earningPrice.Purge());
  EXPECT_FLOAT_EQ(gm->employeeSpeed, speed);
  EXPECT_FLOAT_EQ(gm->currentSpeed, speed);  // bought speed walks from the first step
  EXPECT_FLOAT_EQ(gm->timeToUpdateEarningFactor, 29.9f);
}

TEST_F(GameManagerLifecycle, EveryTriggerSavesAndAPauseThenAQuitSaveTheSameContent) {
  // A save records the instant it was made: the same content needs the same instant.
  app.SetWallClock(std::make_unique<ManualWallClock>());
  StartLevel();
  const struct {
    const char* name;
    std::function<void(App&)> trigger;
    const char* logged;
  } triggers[] = {
      {"pause", [](App& a) { a.Pause(true); }, "Save Data On Pause"},
      {"focus lost", [](App& a) { a.Focus(false); }, "Save Data On Focus Lost"},
      {"quit", [](App& a) { a.Quit(); }, nullptr},
  };
  double money = 1000.0;
  for (const auto& t : triggers) {
    SCOPED_TRACE(t.name);
    Log::Clear();
    money += 1000.0;
    gm->totalMoney = Money(money);
    const std::size_t saves = store->SaveCount();
    t.trigger(app);
    EXPECT_EQ(store->SaveCount(), saves + 1);
    EXPECT_DOUBLE_EQ(Data().TotalMoney().Purge(), money);
    if (t.logged) {
      EXPECT_TRUE(Log::Contains(t.logged));
    }
  }
  // Resuming and regaining focus save nothing.
  const std::size_t saves = store->SaveCount();
  app.Pause(false);
  app.Focus(true);
  EXPECT_EQ(store->SaveCount(), saves);

  app.Pause(true);
  const auto afterPause = store->SavedEntries();
  app.Quit();
  EXPECT_EQ(store->SavedEntries(), afterPause);
}

TEST_F(GameManagerLifecycle, LeavingTheSceneSavesAndPaysARunningCountUp) {
  StartLevel();
  gm->totalMoney = Money(100.0);
  gm->UpdateMoney(Money(900.0));  // counts up over the next 2 s
  Frames(3);
  app.scenes.LoadNow("GamePlay");  // switched off mid count-up
  EXPECT_DOUBLE_EQ(DataManager::Instance->TotalMoney().Purge(), 1000.0);
}

TEST_F(GameManagerLifecycle, NothingIsSavedBeforeProgressIsLoaded) {
  // Saved progress from an earlier run.
  Data().SetIsFirstTimeStart(1);
  Data().SetTotalMoney(Money(5.0e6));
  Data().SetTotalEmployeeUnlocked(7);
  store->Save();
  const auto saved = store->SavedEntries();

  // The app is paused and the scene left before the game manager's first frame.
  app.scenes.LoadNow("GamePlay");
  app.Pause(true);
  app.Pause(false);
  app.scenes.LoadNow("GamePlay");
  EXPECT_EQ(store->SavedEntries(), saved);

  // A second game manager removes itself without saving its initial values.
  Frames(1);
  gm->totalMoney = Money(6.0e6);
  SceneObject& copy = app.scenes.Active()->CreateObject("Another");
  GameManager& second = copy.AddComponent<GameManager>();
  Frames(2);
  EXPECT_NE(GameManager::Instance, &second);
  EXPECT_DOUBLE_EQ(Data().TotalMoney().Purge(), 5.0e6);
}

TEST_F(GameManagerLifecycle, ARunStoppedBeforeItsFirstSaveFallsBackToTheSceneValues) {
  Data().SetIsFirstTimeStart(1);  // nothing else was ever saved
  StartLevel();
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 0.0);
  EXPECT_DOUBLE_EQ(gm->currentEarningAmount.Purge(), 500.0);
  EXPECT_DOUBLE_EQ(gm->currentSpeedUpgradePrice.Purge(), 500.0);
  EXPECT_FLOAT_EQ(gm->employeeSpeed, 2.0f);
  EXPECT_EQ(gm->countIndex, 1);
  EXPECT_FLOAT_EQ(gm->timeToUpdateCountFactor, 30.0f);
  EXPECT_EQ(gm->TotalEmployeesUnlocked(), 1);
  // So the next hire is priced from a real level and divisor.
  gm->totalMoney = Money(1000.0);
  gm->UpdateEmployeeCount();
  EXPECT_DOUBLE_EQ(gm->currentEmployeeCountPrice.Purge(), 500.0 * 1 * (150.0f / 30.0f));
}

TEST_F(GameManagerLifecycle, ARestartWithTheHireTrackFullKnowsItAtOnce) {
  FakeRoster roster;
  roster.max = 3;
  EconomyRoster::Current = &roster;
  Data().SetIsFirstTimeStart(1);
  Data().SetTotalEmployeeUnlocked(3);
  onBuild = [](Scene& s, GameManager&) { BuildGamePlayScreen(s); };
  StartLevel();
  EXPECT_TRUE(gm->isEmployeeCountMax);
  // "Max" here; the screen's own refresh on the money event may write it its way.
  std::string label = GamePlayGui::instance->farmerCountPriceText->text;
  for (char& c : label) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(label, "max");
  EXPECT_NE(gm->hudScript, nullptr);
  EconomyRoster::Current = nullptr;
}

TEST_F(GameManagerLifecycle, NextLevelAdvancesTheLevelAndReloadsTheScene) {
  Data().SetIsFirstTimeStart(1);
  Data().SetCurrentProgressLevel(32);  // the last entry of the level order
  Data().SetCurrentStickIndex(17);
  StartLevel();
  gm->isFireButtonAlreadyClick = true;  // lives only as long as this level
  gm->NextLevel();
  gm->NextLevel();  // a second press before the reload skips nothing
  // Past the end of the order: level activation wraps it on the next load.
  EXPECT_EQ(Data().CurrentProgressLevel(), 33);
  EXPECT_EQ(Data().CurrentStickIndex(), 0);
  Frames(1);  // without a loading screen the scene is loaded directly
  EXPECT_FALSE(gm->isFireButtonAlreadyClick);
  EXPECT_EQ(app.scenes.ActiveName(), "GamePlay");
}

TEST_F(GameManagerLifecycle, SkipAndTheQuietEndingShowTheNextButtonFiveSecondsLater) {
  onBuild = [](Scene& s, GameManager& g) {
    g.directionLight = &s.CreateObject("Sun").AddComponent<Light>();
    g.dayColor = Color{1, 1, 0.9f, 1};
    g.nightColor = Color{0.2f, 0.2f, 0.5f, 1};
    BuildGamePlayScreen(s);
  };
  StartLevel();
  SceneObject& nextPanel = *GamePlayGui::instance->nextLevelPanel;
  SceneObject& fireAndSkip = *GamePlayGui::instance->fireAndSkipPanel;
  fireAndSkip.SwitchOn();
  gm->SetNightColor();
  EXPECT_EQ(gm->directionLight->color, gm->nightColor);
  gm->SkipButton();
  EXPECT_TRUE(gm->IsCamAllowToRotate());
  EXPECT_FALSE(fireAndSkip.IsOn());
  EXPECT_EQ(gm->directionLight->color, gm->dayColor);
  Seconds(4.9);
  EXPECT_FALSE(nextPanel.IsOn());
  Seconds(0.2);
  EXPECT_TRUE(nextPanel.IsOn());

  nextPanel.SwitchOff();
  gm->NailLevelEnding();
  Seconds(5.1);
  EXPECT_TRUE(nextPanel.IsOn());
}

TEST_F(GameManagerLifecycle, HideButtonsSwitchesOffEveryHideableObject) {
  onBuild = [](Scene& s, GameManager& g) {
    g.hideAbleUi = {&s.CreateObject("a"), nullptr, &s.CreateObject("b")};
  };
  StartLevel();
  gm->HideButtons();
  EXPECT_FALSE(gm->hideAbleUi[0]->IsOn());
  EXPECT_FALSE(gm->hideAbleUi[2]->IsOn());
}

TEST_F(GameManagerLifecycle, PooledParticlesGoRoundAndSitWhereTheyBelong) {
  onBuild = [](Scene& s, GameManager& g) {
    const ObjectTemplate puff{"puff", [](SceneObject&) {}};
    g.poofParticle = g.playerSpawnPoofParticle = g.pickUpParticle = puff;
    g.parentParticle = &s.CreateObject("parentParticle");
    g.poofParent = &s.CreateObject("poofParent");
    g.pickUpParent = &s.CreateObject("pickUpParent");
  };
  StartLevel();
  ASSERT_EQ(gm->particles.size(), 50u);
  ASSERT_EQ(gm->playerSpawnPoofParticles.size(), 50u);
  ASSERT_EQ(gm->pickUpParticles.size(), 50u);
  for (SceneObject* copy : gm->particles) {
    EXPECT_FALSE(copy->IsOn());
    EXPECT_EQ(copy->Parent(), gm->parentParticle);
  }

  SceneObject& slot = app.scenes.Active()->CreateObject("slot");
  slot.transform.SetLocalPosition({3.0f, 0.5f, -2.0f});
  for (int i = 0; i < 51; ++i) gm->ActivateParticle(slot);
  EXPECT_EQ(gm->particleCounter, 1);  // the 51st reused the first copy
  EXPECT_TRUE(gm->particles[0]->IsOn());
  EXPECT_TRUE(gm->particles[49]->IsOn());
  EXPECT_EQ(gm->particles[0]->transform.Position(), Vec3(3.0f, 0.5f, -2.0f));

  gm->ActivateParticlePlayer(slot);
  gm->ActivateParticlePickUp(slot);
  EXPECT_EQ(gm->playerSpawnPoofParticles[0]->transform.Position(), Vec3(3.0f, 6.0f, -2.0f));
  EXPECT_EQ(gm->pickUpParticles[0]->transform.Position(), Vec3(3.0f, 0.2f, -2.0f));
  EXPECT_EQ(gm->poofCounter, 1);
  EXPECT_EQ(gm->pickUpCounter, 1);
}

TEST_F(GameManagerLifecycle, TheSpotLightFadesInAndOutOverFiveSeconds) {
  onBuild = [](Scene& s, GameManager& g) {
    SceneObject& spot = s.CreateObject("Spot");
    g.spotLight = &spot.AddComponent<Light>();
    g.spotLight->intensity = 0.0f;
    spot.SwitchOff();
  };
  StartLevel();
  Light& spot = *gm->spotLight;
  gm->SetSpotLightIntensity(true);
  Frames(2);
  EXPECT_TRUE(spot.Object().IsOn());
  Seconds(2.5);
  EXPECT_NEAR(spot.intensity, 3.0f, 0.15f);  // linear
  Seconds(2.6);
  EXPECT_FLOAT_EQ(spot.intensity, 6.0f);

  gm->SetSpotLightIntensity(false);
  Seconds(4.9);
  EXPECT_TRUE(spot.Object().IsOn());
  Seconds(0.2);
  EXPECT_FLOAT_EQ(spot.intensity, 0.0f);
  EXPECT_FALSE(spot.Object().IsOn());

  // Lit again while a fade-out runs: the old fade no longer switches it off at its end.
  gm->SetSpotLightIntensity(true);
  Seconds(5.1);
  gm->SetSpotLightIntensity(false);
  Seconds(1.0);
  gm->SetSpotLightIntensity(true);
  Seconds(6.0);
  EXPECT_TRUE(spot.Object().IsOn());
  EXPECT_FLOAT_EQ(spot.intensity, 6.0f);
}

}  // namespace
}  // namespace kindling
