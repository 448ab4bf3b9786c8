/*
 * Feeds small scripts to the driver's `script` command and checks its exit status and printed
 * text. RunCli writes the script to a temporary file, runs the driver on it and merges standard
 * error into the result, so state output and complaints are searched together. Separate driver
 * runs share nothing but the store file they are pointed at, which is how saving is tested.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Result {
  int status;
  std::string out;
};

// Runs the headless driver on a script file and collects what it prints.
Result RunCli(const std::string& arguments, const std::string& script) {
  // The process id keeps test processes running side by side out of each other's files. Within one
  // process each call overwrites the same script, which is fine because the driver has ended
  // before RunCli returns.
  const auto dir = std::filesystem::temp_directory_path() / ("kindling-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "run.script";
  std::ofstream(file) << script;
  std::string command = std::string(KINDLING_CLI_PATH) + " script " + arguments + " " + file.string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  Result result{-1, {}};
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) result.out += buffer.data();
  int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(CliScript, AStoreSavedInOneRunIsThereInTheNext) {
  const auto store = std::filesystem::temp_directory_path() / ("kindling-cli-store-" + std::to_string(::getpid()) + ".db");
  // An earlier process with the same id may have left a store behind, and its contents would spoil
  // the result.
  std::filesystem::remove(store);
  Result first = RunCli("--store " + store.string() + " --seed 7 --now 2024-05-01T14:03:07.1234567+02:00",
                        "wait-scene Startup\nstore set-string Greeting hello there\nstore save\nquit\nstate\n");
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_TRUE(first.out.empty()) << first.out;  // quit ends the run: the state is never printed
  // This run gets neither the seed nor the clock of the first, so the greeting can come only from
  // the saved file.
  Result second = RunCli("--store " + store.string(), "state\n");
  EXPECT_EQ(second.status, 0) << second.out;
  EXPECT_NE(second.out.find("\"Greeting\":\"hello there\""), std::string::npos) << second.out;
  std::filesystem::remove(store);
}

// A store that cannot be written: the game still plays, and its screen says so.
TEST(CliScript, TheGameplayScreenSaysWhenProgressCannotBeSaved) {
  const auto folder = std::filesystem::temp_directory_path() / ("kindling-cli-folder-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto good = folder / "good.db";
  // The folder itself serves as the store that cannot be written, since a directory cannot be
  // opened as a database file. The file inside it is the control: the same script must end with 0
  // and keep the notice hidden.
  for (const auto& [store, shown] : {std::pair{folder, true}, std::pair{good, false}}) {
    SCOPED_TRACE(store.string());
    Result result = RunCli("--store " + store.string(), "wait-scene Startup\npress agreeButton\nwait-scene GamePlay 30\nadvance 10\nstate SaveProblemNotice\n");
    EXPECT_EQ(result.status, shown ? 1 : 0) << result.out;
    // The text is the same in both cases; only the shown flag tells whether the player sees it.
    const std::string expected = std::string("{\"SaveProblemNotice\":{\"shown\":") + (shown ? "true" : "false") +
                                 ",\"text\":\"Progress cannot be saved\"}}";
    EXPECT_NE(result.out.find(expected), std::string::npos) << result.out;
  }
  std::filesystem::remove_all(folder);
}

TEST(CliScript, BadOptionsAreRefusedWithAMessage) {
  Result bad = RunCli("--now yesterday", "state\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("--now needs an ISO-8601"), std::string::npos) << bad.out;
}

}  // namespace
