/*
 * Runs the real command-line program as a child process against a collector server living inside
 * the test, then compares the rows that server wrote to its SQLite file. Each run plays a small
 * script written to a temporary folder, and the collector keeps its data in another. Row order is
 * part of what is checked, both within one run and across two runs that share a store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "platform/net/collector_server.hpp"

namespace kindling {
namespace {

// Gives each event as "name|parameter|value" in the order of insertion, so an event with an empty
// parameter and value reads "app_launch||". The columns must hold text, not NULL, because
// sqlite3_column_text returns a null pointer for NULL.
std::vector<std::string> StoredNames(const std::filesystem::path& dir) {
  sqlite3* db = nullptr;
  sqlite3_open((dir / "events.sqlite").string().c_str(), &db);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, parameter, value FROM events ORDER BY id", -1, &query, nullptr);
  std::vector<std::string> rows;
  while (sqlite3_step(query) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < 3; ++i) row += std::string(i ? "|" : "") + reinterpret_cast<const char*>(sqlite3_column_text(query, i));
    rows.push_back(row);
  }
  // The statement goes before the connection: sqlite3_close refuses to close while a statement is
  // still open.
  sqlite3_finalize(query);
  sqlite3_close(db);
  return rows;
}

// Writes the script, runs it to its end and returns the exit code, or -1 when the program was
// ended by a signal. The stream that writes the script is a temporary, closed at the end of its
// statement, so the file is complete before the program opens it. Output is appended to out, which
// a caller running twice has to clear.
int RunCli(const std::string& arguments, const std::string& script, const testing::TempDir& dir, std::string& out) {
  const std::string file = dir.File("run.script");
  // The player agreed on an earlier start, so events may leave the device (and attribution opts in).
  std::ofstream(file) << "store set-int gdpr_accepted 1\n" << script;
  // Error output is joined to the normal output so that a failed check can print both.
  const std::string command = std::string(KINDLING_CLI_PATH) + " script " + arguments + " " + file + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  // Waits for the child to exit, so when RunCli returns the run is over and its rows can be read.
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A picture finished, set on fire and left for the next, played headless against the collector;
// attribution reports the install 15 s in and a launch on every return to the game.
TEST(CliCollector, AHeadlessLevelLeavesItsEventsInTheCollectorsDatabase) {
  testing::TempDir data;
  testing::TempDir run;
  // Port 0 lets the system pick a free one; BaseUrl is therefore asked for only after Start.
  CollectorServer server({"127.0.0.1", 0, data.Path(), 1 << 20});
  server.Start();
  std::string out;
  const int status = RunCli("--services " + server.BaseUrl(),
                            "store set-int IsFirstTimeStart 1\n"
                            "store set-int CurrentStickIndex 42\n"
                            "wait-scene GamePlay\n"
                            "until GamePlayGui.congratsPanel == 1 120\n"
                            "advance 2.1\n"
                            "press congratsCrossButton\n"
                            "advance 1.1\n"
                            "press fireButton\n"
                            "until GamePlayGui.nextLevelPanel == 1 60\n"
                            "press nextLevelButton\n"
                            "wait-scene GamePlay 20\n"
                            "advance 25\n"
                            "pause\n"
                            "resume\n",
                            run, out);
  ASSERT_EQ(status, 0) << out;
  std::vector<std::string> game, attribution;
  // The two kinds are compared apart, so how they interleave in the table does not matter, only
  // the order within each.
  for (const std::string& row : StoredNames(data.Path())) (row.starts_with("attribution") ? attribution : game).push_back(row);
  // A new player's hire hint shows at the start.
  EXPECT_EQ(game, (std::vector<std::string>{"app_launch||", "app_install||", "log_scene_join_getEvent|placement|GamePlay",
                                            "log_tutorial_started|placement|", "level_end_state|placement|fire_pressed", "level_completed|placement|1",
                                            "world_completed|placement|1_Level-33", "log_spend_time|placement|"}))
      << out;
  // The script's 25 seconds in the second picture carry the run past the install report. The
  // install is there once, while opt-in and launch come twice.
  EXPECT_EQ(attribution, (std::vector<std::string>{"attribution_opt_in||", "attribution_install|campaign|", "attribution_launch|campaign|",
                                                   "attribution_opt_in||", "attribution_launch|campaign|"}));
}

// The collector away: the events wait in the analytics folder and go with the next run.
TEST(CliCollector, EventsTheCollectorCouldNotTakeGoWithTheNextRun) {
  testing::TempDir data;
  testing::TempDir run;
  std::string out;
  // No collector is expected on this port, and the run must still end with 0. Both runs get the
  // same store and analytics folder, which is what lets the second one find the first one's
  // events.
  ASSERT_EQ(RunCli("--services http://127.0.0.1:9 --store " + run.File("store.db") + " --analytics " + run.Path().string(), "wait-scene GamePlay\n", run, out), 0)
      << out;
  // Looked at before the second run, which is to send these events. A missing file leaves the line
  // empty and fails the check.
  std::ifstream pending(run.File("events-pending.jsonl"));
  std::string first;
  std::getline(pending, first);
  EXPECT_NE(first.find("\"name\":\"app_launch\""), std::string::npos) << first;

  CollectorServer server({"127.0.0.1", 0, data.Path(), 1 << 20});
  server.Start();
  out.clear();
  ASSERT_EQ(RunCli("--services " + server.BaseUrl() + " --store " + run.File("store.db") + " --analytics " + run.Path().string(), "wait-scene GamePlay\n", run, out),
            0)
      << out;
  // Four rows: three kept from the first run, then the launch of the second. The count is asserted
  // before the indexing below, which would otherwise read past the end.
  const std::vector<std::string> stored = StoredNames(data.Path());
  // (No hire hint yet: the first coins come after the scene starts.)
  ASSERT_EQ(stored.size(), 4u) << out;
  EXPECT_EQ(stored[0], "app_launch||") << "the first run's events first";
  EXPECT_EQ(stored[1], "app_install||");
  EXPECT_EQ(stored[2], "log_scene_join_getEvent|placement|GamePlay");
  EXPECT_EQ(stored[3], "app_launch||") << "the second start is no install";
}

}  // namespace
}  // namespace kindling
