#pragma once
#include <string>
#include <vector>

#include "headless_game.hpp"

namespace kindling::cli {

// The economy at the end of one game minute, full values of the amounts.
struct ProgressionSample {
  int minute = 0;
  double money = 0;
  double earningPerStick = 0;
  double profitPrice = 0;
  double speedPrice = 0;
  double hirePrice = 0;
  int workers = 0;
  int level = 0;     // the player level of the level bar
  int pictures = 0;  // pictures completed in the run
  long long sticks = 0;
};

struct ProgressionRun {
  std::string name;  // "default" or what the compared tunables came from
  std::vector<ProgressionSample> samples;
  double wallSeconds = 0;
};

// Plays `minutes` of the real game headless with the greedy bot and samples it every game minute.
ProgressionRun PlayProgression(const HeadlessOptions& options, double minutes, std::string name);

// The samples of every run as one table, a row a run and minute.
std::string ProgressionCsv(const std::vector<ProgressionRun>& runs);

// A chart of the runs: the amounts on a log scale above, the counts below; the first run solid,
// the others dashed.
std::string ProgressionSvg(const std::vector<ProgressionRun>& runs, const std::string& title);

}  // namespace kindling::cli
