/*
 * Plays the game headless with a bot and turns the run into figures: one sample is taken at each
 * minute PlayMinutes reports, and the samples of several runs become one CSV table. The bot steps
 * through the run's hook before a frame. Amounts are read from the global game manager, while
 * pictures and sticks come from the run itself and so stay current between levels.
 */
#include "progression.hpp"

#include <array>
#include <charconv>
#include <chrono>

#include "bot_run.hpp"
#include "core/game_manager.hpp"
#include "scenes/play_run.hpp"
#include "ui/greedy_bot.hpp"

namespace kindling::cli {

ProgressionRun PlayProgression(const HeadlessOptions& options, double minutes, std::string name) {
  ProgressionRun out{std::move(name), {}, 0};
  // Taken before the game is built, so wallSeconds covers its construction as well as the playing.
  const auto wallStart = std::chrono::steady_clock::now();
  HeadlessGame game(options);
  App& app = game.GetApp();
  PlayRun run(app, &game.Wall());
  GreedyBot bot;
  run.beforeFrame = [&bot] { bot.Step(); };
  PlayMinutes(app, run, minutes, [&](int minute) {
    ProgressionSample sample;
    // Between two levels the loading screen has no game manager: its money is the last minute's.
    if (const GameManager* gm = GameManager::Instance) {
      sample.money = gm->totalMoney.Purge();
      sample.earningPerStick = gm->currentEarningAmount.Purge();
      sample.profitPrice = gm->currentEarningUpgradePrice.Purge();
      sample.speedPrice = gm->currentSpeedUpgradePrice.Purge();
      sample.hirePrice = gm->currentEmployeeCountPrice.Purge();
      sample.workers = gm->TotalEmployeesUnlocked();
      sample.level = gm->currentLevel;
    } else if (!out.samples.empty()) {
      sample = out.samples.back();
    }
    // Set after the branches above, so a sample copied from the minute before still gets its own
    // minute and fresh counts.
    sample.minute = minute;
    sample.pictures = run.LevelsCompleted();
    sample.sticks = static_cast<long long>(run.SticksLaid());
    out.samples.push_back(sample);
  });
  out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return out;
}

std::string ProgressionCsv(const std::vector<ProgressionRun>& runs) {
  std::string out = "run,minute,money,earning_per_stick,profit_price,speed_price,hire_price,workers,level,pictures,sticks\n";
  std::array<char, 32> text{};
  // Writes the comma first, so the run name must already stand in the row. A double takes its
  // shortest exact form (1500.0 becomes 1500), which fits the 32 characters.
  auto number = [&](auto v) {
    out += ',';
    out.append(text.data(), std::to_chars(text.data(), text.data() + text.size(), v).ptr);
  };
  for (const ProgressionRun& run : runs) {
    for (const ProgressionSample& s : run.samples) {
      // Names come from file names: no comma or quote may break the row.
      for (char c : run.name) out += c == ',' || c == '"' || c == '\n' ? '_' : c;
      number(s.minute);
      // The order here and in the counts below must match the columns of the header.
      for (double amount : {s.money, s.earningPerStick, s.profitPrice, s.speedPrice, s.hirePrice}) number(amount);
      for (long long count : {static_cast<long long>(s.workers), static_cast<long long>(s.level),
                              static_cast<long long>(s.pictures), s.sticks}) {
        number(count);
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace kindling::cli
