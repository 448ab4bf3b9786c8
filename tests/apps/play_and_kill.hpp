/*
 * Plays the game in a child process, kills it without warning at a chosen moment and lets a test
 * look at the store it left. PlayAndKill follows the child's report through a pipe and picks the
 * moment by elapsed time or by the number of saves begun. StoreContents is for afterwards:
 * PlayAndKill returns only once the child is reaped, so that run no longer writes to the store.
 */
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/sqlite_store.hpp"

namespace kindling::testing {

using Clock = std::chrono::steady_clock;

// What one run of `play --report-saves` said before it was killed.
struct PlayedRun {
  std::vector<nlohmann::json> saves;  // each save's "saving" line, in order
  // Same length as `saves`; an entry stays false when no "saved" line followed before the end.
  std::vector<bool> committed;        // whether its "saved": true line came
  double firstSaveSeconds = -1;       // from the start to the first "saving" line
  std::string errors;                 // its standard error
};

// Starts the game on `path`, reads its report until `killAfter` has passed or `killOnSave`
// saves have begun (0: never), then kills it with SIGKILL at once.
// With `now`, the game's wall clock starts there.
inline PlayedRun PlayAndKill(const std::string& path, const std::string& errorsPath, int seed, double killAfter, int killOnSave,
                             const std::string& now = {}) {
  int out[2];
  if (pipe(out) != 0) return {};
  const std::string seedText = std::to_string(seed);
  std::vector<const char*> argv = {KINDLING_CLI_PATH, "play", "--minutes", "100000", "--store", path.c_str(), "--bot",
                                   "greedy", "--seed", seedText.c_str(), "--report-saves"};
  if (!now.empty()) {
    argv.push_back("--now");
    argv.push_back(now.c_str());
  }
  // execv needs the closing null, so it goes in after the optional words.
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(errors, STDERR_FILENO);
    close(out[0]);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  // While the parent held a write end, the read loop after the kill would never see the end of the
  // pipe.
  close(out[1]);

  PlayedRun run;
  std::string pending;
  // Takes whole lines only and keeps the rest for the next read: after a full line, a trailing
  // {"sav stays in `pending` until its newline arrives.
  auto takeLines = [&]() {
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      // Parsing without exceptions: a line that isn't JSON has neither key and is skipped.
      const nlohmann::json line = nlohmann::json::parse(pending.substr(0, end), nullptr, false);
      if (line.contains("saving")) {
        if (run.saves.empty()) run.firstSaveSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        run.saves.push_back(line);
        run.committed.push_back(false);
      } else if (line.contains("saved") && !run.saves.empty()) {
        run.committed.back() = line["saved"] == true;
      }
    }
  };
  const Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(killAfter));
  char buffer[1 << 16];
  // With `killOnSave` 3 the loop ends once the third "saving" line is read; one read may bring in
  // more, so `saves` can be longer.
  while (Clock::now() < deadline && (killOnSave == 0 || static_cast<int>(run.saves.size()) < killOnSave)) {
    pollfd ready{out[0], POLLIN, 0};
    // Held at 0 or above, because poll takes a negative timeout as waiting without end.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (poll(&ready, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) continue;
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(got));
    takeLines();
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Whatever it wrote before dying still counts.
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) pending.append(buffer, static_cast<std::size_t>(got));
  takeLines();
  close(out[0]);
  std::ifstream errors(errorsPath);
  std::ostringstream text;
  text << errors.rdbuf();
  run.errors = text.str();
  // A child that had already exited keeps its exit status despite the kill, and that fails here.
  EXPECT_TRUE(WIFSIGNALED(status)) << "play ended by itself: " << run.errors;
  return run;
}

inline nlohmann::json StoreContents(const std::string& path) {
  SqliteStore store(path);
  EXPECT_TRUE(store.IsOpen() && !store.IsReadOnly());
  // The front note is read only when the check fails, so an empty list is never asked for it.
  EXPECT_TRUE(store.Health().notes.empty()) << store.Health().notes.front();
  nlohmann::json contents = nlohmann::json::object();
  for (const auto& [key, value] : store.Entries()) {
    if (const int* i = std::get_if<int>(&value)) contents[key] = *i;
    else if (const float* f = std::get_if<float>(&value)) contents[key] = *f;
    else contents[key] = std::get<std::string>(value);
  }
  return contents;
}

}  // namespace kindling::testing
