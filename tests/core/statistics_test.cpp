#include "core/statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../bonus/cli_game_runs.hpp"
#include "core/data_manager.hpp"
#include "core/progress_save.hpp"
#include "lifecycle_fixture.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene.hpp"
#include "platform/time/manual_wall_clock.hpp"

namespace kindling::testing {
namespace {

using StatisticsRuns = CliGameRuns;

nlohmann::json LastLine(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out = buffer.data();
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return nlohmann::json::parse(out, nullptr, false);
}

// The greedy bot's game, counted by the run itself, is what the statistics kept in the store
// say at the next start; the times go on from there.
TEST_F(StatisticsRuns, ASavedGameKeepsItsStatisticsAcrossARestart) {
  const nlohmann::json played = LastLine(std::string(KINDLING_CLI_PATH) + " play --minutes 6 --bot greedy --store " +
                                         StorePath().string() + " --now " + At(0));
  ASSERT_TRUE(played.is_object());
  ASSERT_GE(played["levels_completed"].get<int>(), 1) << played;

  const Run next = Play(3600, "advance 6\nstate Statistics\n");
  const nlohmann::json stats = next.states.back()["Statistics"];
  EXPECT_EQ(stats["sticksLaid"], played["sticks_laid"]);
  EXPECT_EQ(stats["upgradesBought"], played["bot_upgrades"]);
  int pictures = 0;
  for (const auto& [kind, count] : stats["picturesCompleted"].items()) pictures += count.get<int>();
  EXPECT_EQ(pictures, played["levels_completed"].get<int>());
  EXPECT_EQ(stats["picturesCompleted"]["MatchSticksState"], played["levels_completed"]);  // the first levels are stick pictures
  // Every stick paid at least the base earning of 500, and the best one at least that.
  EXPECT_GE(stats["moneyEarned"]["full"].get<double>(), 500.0 * played["sticks_laid"].get<double>());
  EXPECT_GE(stats["bestStickEarning"]["full"].get<double>(), 500.0);
  EXPECT_GE(stats["playSeconds"].get<double>(), 6 * 60 - 10);
  EXPECT_GE(stats["secondsSinceFirstStart"].get<double>(), 3600.0);
  EXPECT_LT(stats["secondsSinceFirstStart"].get<double>(), 3600.0 + 60);
}

// Values no game could have stored read as a fresh count, one at a time.
TEST(StatisticsStore, ValuesTheGameCouldNotHaveStoredStartAgain) {
  App app;
  auto wall = std::make_unique<ManualWallClock>(*ParseRoundTrip("2025-01-01T10:00:00.0000000+00:00"));
  app.SetWallClock(std::move(wall));
  SettingsStore& store = app.Store();
  store.SetInt(Statistics::kSticksLaidKey, -5);
  store.SetInt(Statistics::kPicturesKeys[1], 7);
  store.SetString(Statistics::kMoneyEarnedKey, R"({"value":-1.5,"moneyPrefix":3})");
  store.SetString(Statistics::kBestStickKey, R"({"value":"lots","moneyPrefix":1})");
  store.SetInt(Statistics::kUpgradesKey, 12);
  store.SetString(Statistics::kFirstStartKey, "2031-01-01T10:00:00.0000000+00:00");  // after now
  store.SetInt(Statistics::kPlaySecondsKey, 40);
  store.SetFloat(Statistics::kPlaySecondsFractionKey, 7.5f);  // no part of a second
  app.scenes.Register("GamePlay", [](Scene& s) { s.CreateObject("Statistics").AddComponent<Statistics>(); });
  app.scenes.LoadNow("GamePlay");
  app.Frame(1.0 / 60.0);
  const Statistics& stats = *Statistics::Instance;
  EXPECT_EQ(stats.SticksLaid(), 0);
  EXPECT_EQ(stats.PicturesCompleted(CurrentLevelState::RocketState), 7);
  EXPECT_EQ(stats.MoneyEarnedInTotal().Purge(), 0.0);
  EXPECT_EQ(stats.BestStickEarning().Purge(), 0.0);
  EXPECT_EQ(stats.UpgradesBought(), 12);
  EXPECT_LT(stats.SecondsSinceFirstStart(), 1.0);
  EXPECT_GE(stats.PlaySeconds(), 40.0);
  EXPECT_LT(stats.PlaySeconds(), 41.0);
  app.scenes.UnloadAll();
}

using StatisticsPlayTime = LifecycleTest;

// Every level and every start reads the play time back from the store, so short visits, each
// saved, must add up to the time played, parts of a second included.
TEST_F(StatisticsPlayTime, ManyShortSavedVisitsAddUp) {
  store->SetInt(Statistics::kPlaySecondsKey, 100);  // an older store: whole seconds only
  onBuild = [](Scene& s, GameManager&) { s.CreateObject("Statistics").AddComponent<Statistics>(); };
  StartLevel();
  const double first = Statistics::Instance->PlaySeconds();
  EXPECT_GE(first, 100.0);
  EXPECT_LT(first, 100.1);
  constexpr int kVisits = 40;
  constexpr int kFrames = 45;  // 0.75 s
  for (int visit = 0; visit < kVisits; ++visit) {
    Frames(kFrames);
    ProgressSave::SaveProgress();
    StartLevel();
  }
  // A frame more each visit: the one StartLevel plays.
  EXPECT_NEAR(Statistics::Instance->PlaySeconds() - first, kVisits * (kFrames + 1) / 60.0, 0.1);
}

// A first start ahead of the clock: one day ahead the clock was set back, so it is kept and no
// time since it counts (but the running game's) until the clock passes it; at year 9999 a wrong clock wrote it, so the
// count starts now. Two days on, each counts from where it should.
TEST(StatisticsFirstStart, AheadOfTheClockItNeverCountsFromTheFuture) {
  const DateTime now = *ParseRoundTrip("2025-01-01T10:00:00.0000000+00:00");
  const struct {
    const char* name;
    std::string stored;
    double afterTwoDays;
  } cases[] = {
      {"a day ahead", FormatRoundTrip(now.AddSeconds(86400)), 86400},
      {"year 9999", "9999-06-01T00:00:00.0000000+00:00", 2 * 86400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    App app;
    auto owned = std::make_unique<ManualWallClock>(now);
    ManualWallClock& wall = *owned;
    app.SetWallClock(std::move(owned));
    app.Store().SetString(Statistics::kFirstStartKey, c.stored);
    app.scenes.Persistent().CreateObject("DataManager").AddComponent<DataManager>();
    app.scenes.Persistent().AwakenPending();
    app.scenes.Register("GamePlay", [](Scene& s) { s.CreateObject("Statistics").AddComponent<Statistics>(); });
    app.scenes.LoadNow("GamePlay");
    app.Frame(1.0 / 60.0);
    EXPECT_NEAR(Statistics::Instance->SecondsSinceFirstStart(), 0.0, 0.1);
    wall.Advance(2 * 86400);
    EXPECT_NEAR(Statistics::Instance->SecondsSinceFirstStart(), c.afterTwoDays, 1.0);
    app.scenes.UnloadAll();
  }
}

TEST(StatisticsCounts, StopAtTheIntLimitAndKeepTheBestStick) {
  App app;
  app.Store().SetInt(Statistics::kSticksLaidKey, std::numeric_limits<int>::max());
  app.scenes.Register("GamePlay", [](Scene& s) { s.CreateObject("Statistics").AddComponent<Statistics>(); });
  app.scenes.LoadNow("GamePlay");
  app.Frame(1.0 / 60.0);
  Statistics& stats = *Statistics::Instance;
  stats.StickLaid(Money(2, MoneyPrefix::K));
  stats.StickLaid(Money(500));
  stats.MoneyEarned(Money(1, MoneyPrefix::M));
  EXPECT_EQ(stats.SticksLaid(), std::numeric_limits<int>::max());
  EXPECT_EQ(stats.BestStickEarning().Purge(), 2000.0);
  EXPECT_EQ(stats.MoneyEarnedInTotal().Purge(), 1002500.0);
  app.scenes.UnloadAll();
}

}  // namespace
}  // namespace kindling::testing
