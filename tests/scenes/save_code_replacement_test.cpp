/*
 * Plays the shipped game on a store in memory and checks two things: that save codes know the keys
 * the game writes, and that swapping in other progress while a game runs leaves only the new
 * progress behind. The first test reads the store as it stands, the second what the saves have
 * written to it. Both go through the fixture's Start and PlayUntil, at 60 frames to the second,
 * and then reach the game's objects through global Instance pointers, so Start has to come first.
 */
#include "core/save_code_replacement.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "bonus/booster_manager.hpp"
#include "bonus/permanent_earning_bonus.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "core/progress_save.hpp"
#include "core/save_backup.hpp"
#include "core/save_code_keys.hpp"
#include "platform/app/app.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/time/round_trip_text.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"
#include "saved_game_fixture.hpp"
#include "ui/greedy_bot.hpp"
#include "ui/hud_script.hpp"

namespace kindling {
namespace {

class SaveCodeInGameTest : public testing::SavedGameTest {
 protected:
  // Copies the saved entries, not the live ones, into a fresh store, keeping each value's type, so
  // that ProgressOf judges what a save really wrote. Changes not yet saved don't show here.
  SaveCode::Progress SavedProgress() const {
    MemorySettingsStore saved;
    for (const auto& [key, value] : store->SavedEntries()) {
      if (const int* i = std::get_if<int>(&value)) saved.SetInt(key, *i);
      else if (const float* f = std::get_if<float>(&value)) saved.SetFloat(key, *f);
      else saved.SetString(key, std::get<std::string>(value));
    }
    return SaveCode::ProgressOf(saved);
  }
  // The result points into the progress passed in. With a temporary, as in the calls below, it
  // holds only until the end of the full expression, so the value must be taken out at once.
  static const StoredValue* Find(const SaveCode::Progress& progress, std::string_view key) {
    for (const auto& [k, v] : progress) {
      if (k == key) return &v;
    }
    return nullptr;
  }
};

TEST_F(SaveCodeInGameTest, EveryKeyThePlayedGameStoresIsProgressOrThisDevicesOwn) {
  Start();
  GreedyBot bot;
  run.beforeFrame = [&] { bot.Step(); };
  GameManager::Instance->totalDiamonds = 5000;
  BoosterManager::instance->OnBoosterButtonClick(0);
  if (auto* bonus = app.scenes.Active()->FindComponent<PermanentEarningBonus>(true)) bonus->RewardedToUser();
  const auto expectClassified = [&](const char* when) {
    SCOPED_TRACE(when);
    app.Pause(true);
    std::set<std::string> unclassified;
    for (const auto& [key, value] : store->Entries()) {
      if (!FindProgressKey(key) && !IsLocalKey(key)) unclassified.insert(key);
    }
    EXPECT_TRUE(unclassified.empty()) << "keys the game stores that src/core/save_code_keys.cpp names neither "
                                         "progress nor local (so a save code would miss them): "
                                      << ::testing::PrintToString(unclassified);
    std::size_t leftOut = 0;
    SaveCode::ProgressOf(*store, &leftOut);
    EXPECT_EQ(leftOut, 0u) << "the game stores a value its key's check refuses";
    app.Pause(false);
  };
  // The condition never holds, so this plays the full 30 seconds, 1800 frames. The key checked
  // next proves a booster timer was stored; without it the first classification would pass without
  // having seen one.
  PlayUntil([] { return false; }, 30);
  ASSERT_TRUE(store->HasKey("TimedRewardsTimeBoosterTimer-2"));
  expectClassified("with a booster running");
  // PlayUntil just stops at its limit of 20 minutes and reports nothing, hence the assertion after
  // it. The 600 frames give the scene ten seconds to store its own values.
  PlayUntil([&] { return run.LevelsCompleted() >= 1 && app.scenes.ActiveSceneFrames() > 600; }, 20 * 60);
  ASSERT_GE(run.LevelsCompleted(), 1);
  expectClassified("on the next level");
}

TEST_F(SaveCodeInGameTest, ImportingWhileTheGameRunsLeavesOneMomentAndReloadsIt) {
  Start();
  PlayUntil([] { return false; }, 8);
  // SavedProgress sees only what was saved, so the running game has to be saved before its state
  // is noted for the comparison with the backup.
  ProgressSave::SaveProgress();
  const SaveCode::Progress before = SavedProgress();
  ASSERT_FALSE(before.empty());

  SaveCode::Progress imported = {
      {"CurrentLevel", 7},
      {"CurrentProgressLevel", 2},
      {"CurrentStickIndex", 3},
      {"IsFirstTimeStart", 1},
      {"LevelFillBarProgress", 0.25f},
      {"TotalEmployeeUnlocked", 2},
      {"TotalMoney", Money(5.0, MoneyPrefix::M).ToJson()},
  };
  // Takes its argument by value, so the caller's progress keeps its departure time. The imported
  // progress names none, but the replaced store has one, and without this the two would differ.
  const auto withoutDeparture = [](SaveCode::Progress progress) {
    std::erase_if(progress, [](const auto& entry) { return entry.first == "OfflineGetRewardString"; });
    return progress;
  };
  std::string problem;
  ASSERT_TRUE(ProgressReplacement::Replace(imported, problem)) << problem;
  EXPECT_EQ(withoutDeparture(SavedProgress()), imported) << "saved at once, nothing of the running game mixed in";
  // The departure is the moment of the choice: no time away counts from before it.
  const auto departure = ParseRoundTrip(std::get<std::string>(*Find(SavedProgress(), "OfflineGetRewardString")));
  ASSERT_TRUE(departure.has_value());
  EXPECT_NEAR(app.Wall().Now().SecondsSince(*departure), 0.0, 1.0);
  const std::vector<SaveBackups::Listed> backups = SaveBackups::List(*store);
  ASSERT_FALSE(backups.empty());
  // The game as it was, kept first (but for the departure time, which every save sets anew).
  EXPECT_EQ(withoutDeparture(backups[0].read.progress), withoutDeparture(before));

  // The old scene goes (its level bar writes its fill on the way out) and the new one loads.
  run.Frame();
  ASSERT_EQ(app.scenes.ActiveName(), "GamePlay");
  // 0.25 has an exact binary form, so it can be compared for equality even after being stored and
  // read back.
  EXPECT_EQ(std::get<float>(*Find(SavedProgress(), "LevelFillBarProgress")), 0.25f);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(GameManager::Instance->currentLevel, 7);
  EXPECT_GE(GameManager::Instance->totalMoney.Purge(), 5e6);
  // Taken only after the frame that changed scenes, since the old scene's figure goes with it. The
  // reference is used again after six more seconds of play on the same scene.
  FieldCropsScript& figure = *FieldManager::Instance->fieldsScript->fieldCropsScript;
  EXPECT_EQ(figure.readyMatchIndex, 3);

  // From here the game saves as it plays, on the imported progress.
  PlayUntil([] { return false; }, 6);
  app.Pause(true);
  // Compared with the live figure and not with 3, because sticks may have been laid in the
  // meantime.
  EXPECT_EQ(std::get<int>(*Find(SavedProgress(), "CurrentStickIndex")), figure.readyMatchIndex);
  EXPECT_EQ(std::get<int>(*Find(SavedProgress(), "CurrentLevel")), 7);
  EXPECT_EQ(std::get<int>(*Find(SavedProgress(), "CurrentProgressLevel")), 2);
}

}  // namespace
}  // namespace kindling
