/*
 * Checks that a run leaves its progress in the store without being told to save, both for `play`
 * and for a script that merely runs out of lines. Each driver run has ended before its store is
 * opened here, so the values can only come from the file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"
#include "core/money.hpp"
#include "platform/store/open_settings_store.hpp"

namespace kindling {
namespace {

// Runs the driver with `input` on its standard input; its last line of output.
std::string RunCli(const std::string& arguments, const std::string& input = "") {
  const std::string command =
      "echo '" + input + "' | " + std::string(KINDLING_CLI_PATH) + " " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string last;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) last = buffer.data();
  ::pclose(pipe);
  // Each read overwrites the one before, so what remains is the last line, which for `play` is the
  // JSON summary.
  return last;
}

TEST(CliSaves, PlayAndAScriptWithoutQuitEndWithThePlaceInThePictureSaved) {
  testing::TempDir dir;
  const std::string played = dir.File("played.db");
  const auto summary = nlohmann::json::parse(RunCli("play --minutes 1 --seed 2 --store " + played));
  const std::string scripted = dir.File("scripted.db");
  // Consent answered on an earlier start; echo makes the backslash-n a line break.
  RunCli("script --seed 2 --store " + scripted + " -", "store set-int gdpr_accepted 1\\nadvance 60");

  for (const std::string& path : {played, scripted}) {
    SCOPED_TRACE(path);
    const std::unique_ptr<SettingsStore> store = OpenSettingsStore(path);
    EXPECT_GT(store->GetInt("CurrentStickIndex", 0), 0);
    EXPECT_EQ(store->GetInt("IsFirstTimeStart", 0), 1);
  }
  const std::unique_ptr<SettingsStore> store = OpenSettingsStore(played);
  // The stored amount must equal the one in the summary, so the save holds the final moment and
  // not an earlier one. Missing or unreadable text falls back to a default Money and shows up as a
  // mismatch.
  EXPECT_DOUBLE_EQ(Money::FromJson(store->GetString("TotalMoney")).value_or(Money()).Purge(),
                   summary["money_full"].get<double>());
}

}  // namespace
}  // namespace kindling
