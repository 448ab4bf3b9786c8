/*
 * Runs the driver's `play` command through a shell and checks what a caller sees: its exit status
 * and its printed lines. RunPlay folds standard error into standard output, so JSON reports and
 * plain messages arrive in one ordered list, and the tests read the summary or the refusal off its
 * end. The statuses expected are 0 for a run that finished, 1 when nothing could be saved and 2
 * for refused options.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <fstream>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"

namespace {

struct Played {
  int status;
  std::vector<std::string> lines;
};

Played RunPlay(const std::string& arguments) {
  const std::string command = std::string(KINDLING_CLI_PATH) + " play " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int status = ::pclose(pipe);
  // Only a normal exit has a status to report; anything else becomes -1, which no test here
  // expects, so a crash cannot pass for a refusal.
  Played played{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) played.lines.push_back(line);
  return played;
}

TEST(CliPlay, PrintsALinePerGameMinuteAndASummary) {
  const Played played = RunPlay("--minutes 2 --seed 3");
  ASSERT_EQ(played.status, 0) << (played.lines.empty() ? "" : played.lines.back());
  // Two minute lines and the summary. With standard error merged in, a stray warning would break
  // this count as well.
  ASSERT_EQ(played.lines.size(), 3u);
  for (int minute = 1; minute <= 2; ++minute) {
    const auto line = nlohmann::json::parse(played.lines[static_cast<std::size_t>(minute - 1)]);
    EXPECT_EQ(line["minute"], minute);
    EXPECT_TRUE(line.contains("sticks_laid"));
  }
  const auto summary = nlohmann::json::parse(played.lines.back());
  EXPECT_NEAR(summary["game_seconds"].get<double>(), 120.0, 1e-6);
  EXPECT_EQ(summary["scene"], "GamePlay");
  for (const char* key : {"sticks_laid", "money", "levels_completed", "wall_seconds"}) {
    EXPECT_TRUE(summary.contains(key)) << key;
  }
}

TEST(CliPlay, TheGreedyBotSpendsTheEarnings) {
  const Played played = RunPlay("--minutes 3 --bot greedy");
  ASSERT_EQ(played.status, 0) << (played.lines.empty() ? "" : played.lines.back());
  const auto summary = nlohmann::json::parse(played.lines.back());
  EXPECT_EQ(summary["bot"], "greedy");
  EXPECT_GT(summary["sticks_laid"].get<int>(), 0);
  EXPECT_GT(summary["bot_upgrades"].get<int>(), 0);
}

TEST(CliPlay, TellsOfStoreProblemsAndFailsWhenNothingCouldBeSaved) {
  kindling::testing::TempDir dir;
  const std::string damaged = dir.File("damaged.db");
  std::ofstream(damaged) << std::string(5000, 'x');
  // The first case names a directory as the store, which cannot be opened as a database file, so
  // the run ends with 1. The second is 5000 bytes that are no database: the file is moved aside
  // and the run still ends with 0.
  const struct {
    std::string store;
    int status;
    std::vector<std::string> messages;
  } cases[] = {
      {dir.Path().string(), 1, {"store: running without a file", "store: nothing of this run could be saved"}},
      {damaged, 0, {"store: " + damaged + " was corrupt; moved it to " + damaged + ".corrupt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    const Played played = RunPlay("--minutes 0.2 --store " + c.store);
    EXPECT_EQ(played.status, c.status);
    for (const std::string& message : c.messages) {
      bool found = false;
      // Store messages share the output with the JSON lines, so a match at any position counts.
      for (const std::string& line : played.lines) found = found || line.find(message) != std::string::npos;
      EXPECT_TRUE(found) << message;
    }
  }
}

TEST(CliPlay, RefusesBadOptionsWithAMessage) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"", "play needs --minutes M"},
      {"--minutes soon", "--minutes needs a positive number"},
      {"--minutes -1", "--minutes needs a positive number"},
      {"--minutes 1 --bot lazy", "--bot knows only greedy"},
      {"--minutes 1 --fast", "unknown option --fast"},
      {"--minutes 1 --bot", "--bot needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Played played = RunPlay(c.arguments);
    EXPECT_EQ(played.status, 2);
    ASSERT_FALSE(played.lines.empty());
    // The reason must be the last line, where someone at a terminal sees it.
    EXPECT_NE(played.lines.back().find(c.message), std::string::npos) << played.lines.back();
  }
}

}  // namespace
