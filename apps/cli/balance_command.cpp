// `balance`: the greedy bot plays the real game headless and the economy of every game minute
// goes to DIR/progression.csv and a chart of it to DIR/progression.svg; `--compare` plays a
// second run with other tunables and draws it over the first.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.hpp"
#include "compare_tunables.hpp"
#include "headless_game.hpp"
#include "option_words.hpp"
#include "progression.hpp"

namespace kindling::cli {
namespace {

// An empty text or zero minutes stands for an option that was not given; ParseBalanceOptions tests
// for exactly these values once all words are read.
struct BalanceOptions {
  double minutes = 0;
  std::string out;
  std::string compare;
  std::string abCase;
};

BalanceOptions ParseBalanceOptions(const std::vector<std::string>& rest) {
  BalanceOptions options;
  for (OptionWords words(rest); words.Next();) {
    if (words.Is("--minutes")) {
      // A row a whole minute: at least one, and no run of years.
      options.minutes = words.Minutes(1, 100000, "a number from 1 to 100000");
    } else if (words.Is("--bot")) {
      // The name is only checked, not kept, so leaving out `--bot` gives the same run as `--bot
      // greedy`.
      const std::string& bot = words.Value();
      if (bot != "greedy") throw std::runtime_error("--bot knows only greedy, not " + bot);
    } else if (words.Is("--out")) {
      options.out = words.Value();
    } else if (words.Is("--compare")) {
      options.compare = words.Value();
    } else if (words.Is("--case")) {
      options.abCase = words.Value();
    } else {
      throw std::runtime_error("balance: unknown option " + words.Option());
    }
  }
  // Zero can only mean that the option is missing, because Minutes() refuses anything below 1.
  if (options.minutes == 0) throw std::runtime_error("balance needs --minutes M");
  if (options.out.empty()) throw std::runtime_error("balance needs --out DIR");
  if (!options.abCase.empty() && options.compare.empty()) throw std::runtime_error("--case needs --compare AB_FILE");
  return options;
}

// Closes the file before testing it: buffered text may fail to reach the disk only at the flush
// that close() does. A file that could not be opened is caught by the same test, since the stream
// is already in a failed state.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::string Title(const BalanceOptions& options) {
  // to_chars gives the shortest text that reads back as the same number, so 2.5 becomes "2.5"
  // where std::to_string would give "2.500000". The shortest form of a double fits well within 32
  // characters.
  std::array<char, 32> minutes{};
  const auto end = std::to_chars(minutes.data(), minutes.data() + minutes.size(), options.minutes).ptr;
  return "Greedy bot, " + std::string(minutes.data(), end) + " game minutes";
}

}  // namespace

int RunBalanceCommand(std::span<char*> args) {
  try {
    std::vector<std::string> rest;
    HeadlessOptions headless = ParseHeadlessOptions(args, rest);
    // Refused here with a message for the user; HeadlessGame would otherwise throw its
    // logic_error, as this command sets no `saves`.
    if (!headless.storePath.empty()) throw std::runtime_error("balance plays fresh games in memory; --store does not apply");
    const BalanceOptions options = ParseBalanceOptions(rest);
    // Read first, so a file that cannot serve stops the command before the long runs.
    ComparedTunables compared;
    if (!options.compare.empty()) compared = ReadComparedTunables(options.compare, options.abCase);
    // Made before the runs, so a folder that cannot be created costs no playing time. A folder
    // that already exists is fine.
    std::filesystem::create_directories(options.out);

    std::vector<ProgressionRun> runs;
    runs.push_back(PlayProgression(headless, options.minutes, "default tunables"));
    if (!options.compare.empty()) {
      // The copy keeps the seed and every other option, so the preset is the only option that
      // differs between the two runs.
      HeadlessOptions other = headless;
      other.preset = compared.values;
      runs.push_back(PlayProgression(other, options.minutes, compared.name));
    }
    const std::filesystem::path dir(options.out);
    Write(dir / "progression.csv", ProgressionCsv(runs));
    Write(dir / "progression.svg", ProgressionSvg(runs, Title(options)));

    nlohmann::json summary;
    summary["csv"] = (dir / "progression.csv").string();
    summary["svg"] = (dir / "progression.svg").string();
    for (const ProgressionRun& run : runs) {
      // back() on an empty vector is undefined, so a run without samples is summed up by a default
      // sample.
      const ProgressionSample last = run.samples.empty() ? ProgressionSample{} : run.samples.back();
      summary["runs"].push_back({{"name", run.name},
                                 {"minutes", last.minute},
                                 {"money", last.money},
                                 {"workers", last.workers},
                                 {"pictures", last.pictures},
                                 {"wall_seconds", run.wallSeconds}});
    }
    if (!compared.values.empty()) {
      for (const auto& [key, value] : compared.values) {
        // The visit hands the JSON the value in its own type, so a number stays a number and a
        // text stays a text.
        summary["compared_tunables"][key] = std::visit([](const auto& v) { return nlohmann::json(v); }, value);
      }
    }
    std::cout << summary.dump() << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "balance: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace kindling::cli
