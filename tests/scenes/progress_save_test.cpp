#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/money.hpp"
#include "core/preferences.hpp"
#include "core/save_backup.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"
#include "saved_game_fixture.hpp"

namespace kindling {
namespace {

// The real game on a store that tells what a kill right now would leave behind.
class ProgressSaveTest : public testing::SavedGameTest {
 protected:
  // Saved progress of an earlier run, then frames up to the gameplay scene's first one.
  void StartAt(int stickIndex, int workers = 3) {
    store->SetInt("IsFirstTimeStart", 1);
    store->SetInt("TotalEmployeeUnlocked", workers);
    store->SetInt("CurrentStickIndex", stickIndex);
    store->SetString("TotalMoney", Money(777.0).ToJson());
    store->Save();
    Start();
  }
  FieldCropsScript& Figure() { return *FieldManager::Instance->fieldsScript->fieldCropsScript; }
  // The sticks the picture shows: those that have landed.
  int SlotsOn() {
    int on = 0;
    for (const SceneObject* slot : Figure().singleCrops) on += slot->IsOn() ? 1 : 0;
    return on;
  }
  int SavedInt(const std::string& key) const {
    const auto value = Saved(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : -1;
  }
  double SavedMoney() const {
    const auto value = Saved("TotalMoney");
    if (!value || !std::holds_alternative<std::string>(*value)) return -1;
    return Money::FromJson(std::get<std::string>(*value)).value_or(Money(-1.0)).Purge();
  }
  // What a restart right now would read matches the game this moment.
  void ExpectSavedAsPlayed() {
    EXPECT_EQ(SavedInt("CurrentStickIndex"), SlotsOn());
    EXPECT_DOUBLE_EQ(SavedMoney(), GameManager::Instance->totalMoney.Purge());
  }
};

TEST_F(ProgressSaveTest, EveryNoticeSavesMoneyAndThePlaceInThePictureInOneFlush) {
  StartAt(0);
  const struct {
    const char* name;
    std::function<void(App&)> notice;
  } notices[] = {
      {"pause", [](App& a) { a.Pause(true); }},
      {"focus lost", [](App& a) { a.Focus(false); }},
      {"low memory", [](App& a) { a.LowMemory(); }},
      {"quit", [](App& a) { a.Quit(); }},
  };
  for (const auto& n : notices) {
    SCOPED_TRACE(n.name);
    const int handedOut = Figure().readyMatchIndex;
    PlayUntil([&] { return Figure().readyMatchIndex > handedOut + 1; }, 60);
    ASSERT_GT(Figure().readyMatchIndex, handedOut + 1);
    const std::size_t saves = store->SaveCount();
    n.notice(app);
    EXPECT_EQ(store->SaveCount(), saves + 1);
    ExpectSavedAsPlayed();
    app.Pause(false);
    app.Focus(true);
  }
}

TEST_F(ProgressSaveTest, PlaySavesOnATimerWithoutAnyNotice) {
  StartAt(0);
  std::size_t saves = store->SaveCount();
  for (int round = 0; round < 3; ++round) {
    PlayUntil([&] { return store->SaveCount() > saves; }, DataManager::kSaveEverySeconds + 1);
    ASSERT_EQ(store->SaveCount(), saves + 1) << "round " << round;
    saves = store->SaveCount();
    ExpectSavedAsPlayed();
  }
  EXPECT_GT(SavedInt("CurrentStickIndex"), 0);
  // The first of them kept a backup; the rest came within its ten minutes.
  ASSERT_EQ(SaveBackups::List(*store).size(), 1u);
  EXPECT_TRUE(SaveBackups::List(*store)[0].read.Good());
}

// Sticks in the workers' hands at a save are saved as not yet laid and handed out again after a
// restart: every stick the picture holds was paid once (the statistics count each pay).
TEST_F(ProgressSaveTest, SticksCarriedAtASaveAreHandedOutAgainAndPaidOnce) {
  StartAt(0, 9);
  PlayUntil([&] { return Figure().readyMatchIndex - SlotsOn() >= 3; }, 60);
  ASSERT_GE(Figure().readyMatchIndex - SlotsOn(), 3) << "never three sticks carried at once";
  app.Pause(true);
  const int saved = SavedInt("CurrentStickIndex");
  EXPECT_EQ(saved, SlotsOn());
  EXPECT_EQ(SavedInt("StatisticsSticksLaid"), saved);

  app.scenes.UnloadAll();
  Start();
  EXPECT_EQ(Figure().readyMatchIndex, saved);
  EXPECT_EQ(SlotsOn(), saved);
  PlayUntil([&] { return SlotsOn() >= saved + 5; }, 60);
  app.Pause(true);
  EXPECT_GE(SavedInt("CurrentStickIndex"), saved + 5);
  EXPECT_EQ(SavedInt("StatisticsSticksLaid"), SavedInt("CurrentStickIndex"));
}

TEST_F(ProgressSaveTest, AQuitOrPauseInTheLevelsFirstFrameKeepsTheSavedPlace) {
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "pause");
    StartAt(5);
    if (quit) {
      app.Quit();
    } else {
      app.Pause(true);
    }
    store->Save();  // as the window and the page do after a quit: whatever was written goes too
    EXPECT_EQ(SavedInt("CurrentStickIndex"), 5);
    EXPECT_DOUBLE_EQ(SavedMoney(), 777.0);
    app.scenes.UnloadAll();
  }
}

TEST_F(ProgressSaveTest, RewardsStillCountingUpAreSavedAsPaidAndKeepCounting) {
  StartAt(0);
  GameManager& game = *GameManager::Instance;
  game.UpdateMoney(Money(1000.0));  // counts up after 1 s, over 1 s
  PlayUntil([] { return false; }, 1.5);
  app.Pause(true);
  const double owed = SavedMoney() - game.totalMoney.Purge();
  EXPECT_GT(owed, 0.0);  // still counting on screen, already paid in the store
  EXPECT_LT(owed, 1000.0);
  PlayUntil([] { return false; }, 1.0);
  app.Pause(false);
  app.Pause(true);
  ExpectSavedAsPlayed();
}

}  // namespace
}  // namespace kindling
