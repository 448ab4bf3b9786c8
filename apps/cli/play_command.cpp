#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "commands.hpp"
#include "core/game_manager.hpp"
#include "headless_game.hpp"
#include "scenes/play_run.hpp"
#include "ui/greedy_bot.hpp"

namespace kindling::cli {
namespace {

struct PlayOptions {
  double minutes = 0;
  std::string bot;  // empty: nobody presses anything
};

PlayOptions ParsePlayOptions(const std::vector<std::string>& words) {
  PlayOptions options;
  bool haveMinutes = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= words.size()) throw std::runtime_error(word + " needs a value");
      return words[++i];
    };
    if (word == "--minutes") {
      const std::string& text = value();
      double minutes = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), minutes);
      if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(minutes) || minutes <= 0) {
        throw std::runtime_error("--minutes needs a positive number, not " + text);
      }
      options.minutes = minutes;
      haveMinutes = true;
    } else if (word == "--bot") {
      options.bot = value();
      if (options.bot != "greedy") throw std::runtime_error("--bot knows only greedy, not " + options.bot);
    } else {
      throw std::runtime_error("play: unknown option " + word);
    }
  }
  if (!haveMinutes) throw std::runtime_error("play needs --minutes M");
  return options;
}

nlohmann::json Tallies(const PlayRun& run) {
  nlohmann::json out;
  out["sticks_laid"] = run.SticksLaid();
  out["levels_completed"] = run.LevelsCompleted();
  if (const GameManager* gm = GameManager::Instance) {
    out["money"] = gm->totalMoney.ToString();
    out["money_full"] = gm->totalMoney.Purge();
    out["workers"] = gm->TotalEmployeesUnlocked();
  } else {
    out["money"] = nullptr;
  }
  return out;
}

}  // namespace

int RunPlayCommand(std::span<char*> args) {
  try {
    std::vector<std::string> rest;
    const HeadlessOptions headless = ParseHeadlessOptions(args, rest);
    const PlayOptions options = ParsePlayOptions(rest);
    HeadlessGame game(headless);
    App& app = game.GetApp();
    PlayRun run(app, &game.Wall());
    GreedyBot bot;
    if (options.bot == "greedy") run.beforeFrame = [&bot] { bot.Step(); };
    const double endSeconds = options.minutes * 60.0;
    // A game frozen for good (an advertisement that never closes) must not run for ever.
    const std::uint64_t frameLimit =
        static_cast<std::uint64_t>(std::ceil(endSeconds / PlayRun::kFrameSeconds)) * 10 + 600;
    const auto wallStart = std::chrono::steady_clock::now();
    int minute = 0;
    while (app.clock.Time() < endSeconds - 1e-9 && !app.HasQuit()) {
      if (run.Frames() >= frameLimit) throw std::runtime_error("the game stopped moving: its time stands still");
      run.Frame();
      while (minute + 1 <= static_cast<int>(std::floor(app.clock.Time() / 60.0 + 1e-9)) && (minute + 1) * 60.0 <= endSeconds + 1e-9) {
        ++minute;
        nlohmann::json line = Tallies(run);
        line["minute"] = minute;
        std::cout << line.dump() << '\n' << std::flush;
      }
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    nlohmann::json summary = Tallies(run);
    summary["minutes"] = options.minutes;
    summary["game_seconds"] = app.clock.Time();
    summary["frames"] = run.Frames();
    summary["scene"] = app.scenes.ActiveName();
    if (!options.bot.empty()) {
      summary["bot"] = options.bot;
      summary["bot_upgrades"] = bot.Upgrades();
    }
    summary["wall_seconds"] = wallSeconds;
    summary["game_seconds_per_wall_second"] = wallSeconds > 0 ? app.clock.Time() / wallSeconds : 0.0;
    std::cout << summary.dump() << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "play: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace kindling::cli
