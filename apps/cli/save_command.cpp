// `kindling-cli save`: the player's progress as a save code, and its rolling backups, from the
// shell. The store is opened as the game opens it and every change goes through the same
// checks and the same backup first.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands.hpp"
#include "core/save_backup.hpp"
#include "core/save_code.hpp"
#include "platform/store/open_settings_store.hpp"
#include "platform/store/store_lock.hpp"
#include "platform/time/system_wall_clock.hpp"
#include "reporting_store.hpp"

namespace kindling::cli {
namespace {

constexpr const char* kUsage =
    "usage: kindling-cli save export --store FILE\n"
    "       kindling-cli save import --store FILE [CODE|-]\n"
    "       kindling-cli save backups --store FILE\n"
    "       kindling-cli save restore N --store FILE\n";

struct Arguments {
  std::string verb;
  std::string store;
  std::vector<std::string> rest;
};

// The first word that is not --store or its value becomes the verb and later ones go to rest, so
// --store may stand before, between or after them. A repeated --store replaces the earlier one.
Arguments Parse(std::span<char*> args) {
  Arguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string word = args[i];
    if (word == "--store") {
      if (i + 1 >= args.size()) throw std::runtime_error("--store needs a file");
      parsed.store = args[++i];
    } else if (parsed.verb.empty()) {
      parsed.verb = word;
    } else {
      parsed.rest.push_back(word);
    }
  }
  if (parsed.verb.empty() || parsed.store.empty()) throw std::runtime_error("a command and --store FILE are needed");
  return parsed;
}

// A code from the arguments, or from standard input (at most a little past the longest code,
// so a huge input is refused without being read whole).
std::string CodeFrom(const std::vector<std::string>& rest) {
  if (rest.size() > 1) throw std::runtime_error("import takes one code (or - for standard input)");
  if (!rest.empty() && rest[0] != "-") return rest[0];
  std::string code;
  char buffer[4096];
  // A last short block sets the stream's fail state but still has a count above 0, so it is
  // appended; the next read then yields 0 and ends the loop. The text can pass the limit by at
  // most one buffer.
  while (code.size() <= SaveCode::kMaxLength && std::cin.read(buffer, sizeof buffer).gcount() > 0) {
    code.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
  }
  return code;
}

std::string Describe(const SaveBackups::Listed& backup) {
  if (!backup.read.Good()) return backup.when + "  damaged: " + backup.read.problem;
  return backup.when + "  LVL. " + std::to_string(backup.level) + "  " + backup.money.ToString();
}

int Refuse(const std::string& verb, const std::string& why) {
  std::cerr << "save " << verb << ": " << why << '\n';
  return 1;
}

}  // namespace

int RunSaveCommand(std::span<char*> args) {
  Arguments a;
  try {
    a = Parse(args);
  } catch (const std::exception& e) {
    std::cerr << "save: " << e.what() << '\n' << kUsage;
    return 2;
  }
  const bool known = a.verb == "export" || a.verb == "import" || a.verb == "backups" || a.verb == "restore";
  if (!known) {
    std::cerr << kUsage;
    return 2;
  }
  // Importing may make a new store (a player moving to this machine); the others only read one.
  std::error_code error;
  if (a.verb != "import" && !std::filesystem::exists(a.store, error)) return Refuse(a.verb, "there is no store at " + a.store);

  // Import and restore write the store, so no game may have it open meanwhile; a reader may.
  StoreLock lock(a.store);
  const bool writes = a.verb == "import" || a.verb == "restore";
  if (writes && lock.Take() == StoreLock::Outcome::Busy) return Refuse(a.verb, lock.BusyMessage());

  SaveOutcome outcome;
  outcome.path = a.store;
  ReportingStore store(OpenSettingsStore(a.store), outcome);
  const DateTime now = SystemWallClock().Now();

  if (a.verb == "export") {
    std::size_t leftOut = 0;
    const SaveCode::Progress progress = SaveCode::ProgressOf(store, &leftOut);
    if (progress.empty()) std::cerr << "save export: the store holds no progress yet\n";
    if (leftOut > 0) std::cerr << "save export: left out " << leftOut << " damaged values\n";
    std::cout << SaveCode::Encode(progress) << '\n';
    return 0;
  }
  if (a.verb == "backups") {
    const std::vector<SaveBackups::Listed> listed = SaveBackups::List(store);
    if (listed.empty()) std::cout << "no backups\n";
    for (std::size_t i = 0; i < listed.size(); ++i) std::cout << i + 1 << "  " << Describe(listed[i]) << '\n';
    return 0;
  }

  SaveCode::Read read;
  if (a.verb == "import") {
    try {
      read = SaveCode::Decode(CodeFrom(a.rest));
    } catch (const std::exception& e) {
      std::cerr << "save import: " << e.what() << '\n' << kUsage;
      return 2;
    }
  } else {
    const std::vector<SaveBackups::Listed> listed = SaveBackups::List(store);
    std::size_t number = 0;
    const std::string text = a.rest.empty() ? std::string() : a.rest[0];
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (a.rest.size() != 1 || ec != std::errc() || end != text.data() + text.size() || number < 1 || number > listed.size()) {
      return Refuse(a.verb, "no backup " + text + " (there are " + std::to_string(listed.size()) + "; see save backups)");
    }
    read = listed[number - 1].read;
  }
  if (!read.Good()) return Refuse(a.verb, read.problem);
  std::string problem;
  if (!SaveBackups::BackUpAndReplace(store, read.progress, now, problem)) return Refuse(a.verb, problem);
  std::cout << (a.verb == "import" ? "imported" : "restored") << "; the progress before is backup 1\n";
  return 0;
}

}  // namespace kindling::cli
