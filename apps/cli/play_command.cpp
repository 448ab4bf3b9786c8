#include <chrono>
#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "bot_run.hpp"
#include "commands.hpp"
#include "core/game_manager.hpp"
#include "core/progress_save.hpp"
#include "headless_game.hpp"
#include "option_words.hpp"
#include "platform/app/automation.hpp"
#include "scenes/play_run.hpp"
#include "ui/greedy_bot.hpp"

namespace kindling::cli {
namespace {

struct PlayOptions {
  double minutes = 0;
  std::string bot;  // empty: nobody presses anything
  bool reportSaves = false;
};

PlayOptions ParsePlayOptions(const std::vector<std::string>& rest) {
  PlayOptions options;
  bool haveMinutes = false;
  for (OptionWords words(rest); words.Next();) {
    if (words.Is("--minutes")) {
      using Limits = std::numeric_limits<double>;
      options.minutes = words.Minutes(Limits::denorm_min(), Limits::max(), "a positive number");
      haveMinutes = true;
    } else if (words.Is("--report-saves")) {
      options.reportSaves = true;
    } else if (words.Is("--bot")) {
      options.bot = words.Value();
      if (options.bot != "greedy") throw std::runtime_error("--bot knows only greedy, not " + options.bot);
    } else {
      throw std::runtime_error("play: unknown option " + words.Option());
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

nlohmann::json StoredToJson(const StoredValue& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const float* f = std::get_if<float>(&value)) return *f;
  return std::get<std::string>(value);
}

// One line before every save: everything the store is about to hold, and the progress as the
// running game has it (its money with what count-ups still owe, as a save writes it); one line after with the outcome. A progress save must hold the game's
// progress of its moment; any other save (a setting, a booster) must still hold that of the last
// progress save. A run killed at any moment must restart from one of the last two stores.
void ReportSaves(ReportingStore& store, App& app) {
  auto progressSaves = std::make_shared<std::size_t>(ProgressSave::Saves());
  auto live = std::make_shared<nlohmann::json>(nlohmann::json::object());
  store.beforeSave = [&app, progressSaves, live](const SettingsStore& inner) {
    if (ProgressSave::Saves() != *progressSaves) {
      *progressSaves = ProgressSave::Saves();
      *live = nlohmann::json::object();
      const GameManager* gm = GameManager::Instance;
      if (gm && gm->IsDataLoaded()) (*live)["TotalMoney"] = gm->MoneyWithOwed().ToJson();
      const nlohmann::json field = Automation(app, nullptr).State("FieldCropsScript")["FieldCropsScript"];
      if (field.is_object() && !field.value("isNextPressed", false)) (*live)["CurrentStickIndex"] = field["savedStickIndex"];
    }
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [key, value] : inner.Entries()) {
      stored[key] = IsCredentialKey(key) ? nlohmann::json("(kept)") : StoredToJson(value);
    }
    const nlohmann::json line = {{"saving", std::move(stored)}, {"live", *live}};
    std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
  };
  store.afterSave = [](bool saved) { std::cout << nlohmann::json{{"saved", saved}}.dump() << '\n' << std::flush; };
}

// Plays the run; the game and its store are gone when it returns, their last save made.
void PlayGame(const HeadlessOptions& headless, const PlayOptions& options) {
  HeadlessGame game(headless);
  App& app = game.GetApp();
  if (options.reportSaves) {
    if (!game.Store()) throw std::runtime_error("--report-saves needs --store FILE");
    ReportSaves(*game.Store(), app);
  }
  PlayRun run(app, &game.Wall());
  GreedyBot bot;
  if (options.bot == "greedy") run.beforeFrame = [&bot] { bot.Step(); };
  const auto wallStart = std::chrono::steady_clock::now();
  PlayMinutes(app, run, options.minutes, [&run](int minute) {
    nlohmann::json line = Tallies(run);
    line["minute"] = minute;
    std::cout << line.dump() << '\n' << std::flush;
  });
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  nlohmann::json summary = Tallies(run);
  summary["minutes"] = options.minutes;
  summary["game_seconds"] = app.clock.Time();
  summary["frames"] = run.Frames();
  summary["scene"] = app.scenes.ActiveName();
  if (!options.bot.empty()) {
    summary["bot"] = options.bot;
    summary["bot_upgrades"] = bot.Upgrades();
    summary["bot_level_ups"] = bot.LevelUps();
    summary["bot_welcome_backs"] = bot.WelcomeBacksTaken();
  }
  summary["wall_seconds"] = wallSeconds;
  summary["game_seconds_per_wall_second"] = wallSeconds > 0 ? app.clock.Time() / wallSeconds : 0.0;
  std::cout << summary.dump() << '\n';
}

}  // namespace

int RunPlayCommand(std::span<char*> args) {
  try {
    std::vector<std::string> rest;
    SaveOutcome saves;
    HeadlessOptions headless = ParseHeadlessOptions(args, rest);
    headless.saves = &saves;
    PlayGame(headless, ParsePlayOptions(rest));
    // A run whose progress did not reach its file has not done what it was asked.
    return headless.storePath.empty() || saves.Report() ? 0 : 1;
  } catch (const StoreBusy& e) {
    std::cerr << "play: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "play: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace kindling::cli
