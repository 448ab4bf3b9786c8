#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kindling::cli {

// A game on the explorer's store in a process of its own, `kindling-cli script`, driven a line
// at a time through its standard input, so it can be ended as a player's game ends: quit, or
// killed at once.
class ExploreChild {
 public:
  static constexpr int kAnswerSeconds = 120;  // real seconds a command may take before the game counts as hung

  struct Answer {
    std::vector<nlohmann::json> lines;  // every line printed for the commands, in order
    bool ended = false;                 // the process ended before the last command answered
    bool hung = false;                  // no answer within kAnswerSeconds
  };

  ExploreChild(const std::string& cli, const std::string& store, std::uint64_t seed, const std::string& now,
               const std::string& errorsPath);
  ~ExploreChild();
  ExploreChild(const ExploreChild&) = delete;
  ExploreChild& operator=(const ExploreChild&) = delete;

  // Sends the lines, then `state`; reads until that state (an object with "time") arrives.
  Answer Run(const std::vector<std::string>& lines);
  // Sends `quit` and waits for the process to end; its wait status.
  int Quit();
  // SIGKILL, and waits; its wait status.
  int Kill();
  bool Running() const { return _pid > 0; }

 private:
  bool ReadLine(std::string& line);
  int Wait();

  pid_t _pid = -1;
  int _in = -1;   // its standard input
  int _out = -1;  // its standard output
  std::string _pending;
};

}  // namespace kindling::cli
