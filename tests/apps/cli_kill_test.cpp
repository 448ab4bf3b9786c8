#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"
#include "play_and_kill.hpp"
#include "platform/random/random.hpp"

namespace kindling {
namespace {

using testing::PlayAndKill;
using testing::PlayedRun;
using testing::StoreContents;

// The game killed a hundred times at random moments, saves included, and started again on its
// store each time: every start finds the store whole and holding one save the game really made
// (its money, place in the picture and the rest from one moment), never older than the last
// save that finished.
TEST(CliKill, EveryRestartFindsTheLastFinishedSaveOrTheOneInFlight) {
  testing::TempDir dir;
  const std::string path = dir.File("settings.db");
  const std::string errorsPath = dir.File("errors.txt");
  Random random(20261224);
  nlohmann::json lastFound = nlohmann::json::object();  // a store that does not exist yet is empty
  int saves = 0, killedInSave = 0;
  // The first run shows how long this machine (and build) takes to reach its first save.
  double firstSave = 0;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool duringSave = round % 3 == 1;
    const double window = round == 0 ? 60.0 : duringSave ? firstSave * 2 + 2.0 : firstSave + 0.5;
    const PlayedRun run = PlayAndKill(path, errorsPath, round, round == 0 ? window : random.Range(0.0f, static_cast<float>(window)),
                                round == 0 ? 3 : duringSave ? random.Range(1, 6) : 0);
    if (round == 0) {
      ASSERT_FALSE(run.saves.empty()) << "no save within a minute: " << run.errors;
      firstSave = run.firstSaveSeconds;
    }
    EXPECT_EQ(run.errors.find("store:"), std::string::npos) << run.errors;

    // Each save holds the game's own progress of its moment.
    for (const nlohmann::json& save : run.saves) {
      const nlohmann::json& stored = save["saving"];
      for (const auto& [key, value] : save["live"].items()) {
        EXPECT_EQ(stored.value(key, nlohmann::json()), value) << key;
      }
    }
    // The last save that finished, or the previous start's store when none did; or the save
    // after it, which may have reached the file before it could say so.
    nlohmann::json finished = lastFound;
    std::size_t next = 0;
    for (std::size_t i = 0; i < run.saves.size(); ++i) {
      if (!run.committed[i]) continue;
      finished = run.saves[i]["saving"];
      next = i + 1;
    }
    const bool inFlight = next < run.saves.size();
    saves += static_cast<int>(next);
    killedInSave += inFlight ? 1 : 0;

    const nlohmann::json found = StoreContents(path);
    const bool matches = found == finished || (inFlight && found == run.saves[next]["saving"]);
    ASSERT_TRUE(matches) << "found " << found.dump() << "\nlast finished save " << finished.dump()
                         << (inFlight ? "\nsave in flight " + run.saves[next]["saving"].dump() : std::string());
    lastFound = found;
  }
  // The kills fell among saves, not only before the first.
  RecordProperty("finished_saves", saves);
  RecordProperty("killed_in_save", killedInSave);
  RecordProperty("money_at_the_end", lastFound.value("TotalMoney", ""));
  EXPECT_GE(saves, 100);
  EXPECT_GE(killedInSave, 10);
}

}  // namespace
}  // namespace kindling
