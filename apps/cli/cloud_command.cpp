// `kindling-cli cloud`: the cloud save of a store from the shell, through the same bookkeeping
// the game uses (services/cloud_sync.hpp). A conflict is never decided here unasked: `sync`
// prints both sides and exits 3 until --keep says which stays.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.hpp"
#include "core/save_backup.hpp"
#include "platform/net/http_client.hpp"
#include "platform/store/open_settings_store.hpp"
#include "platform/store/store_lock.hpp"
#include "platform/time/system_wall_clock.hpp"
#include "reporting_store.hpp"
#include "services/cloud_sync.hpp"

namespace kindling::cli {
namespace {

constexpr const char* kUsage =
    "usage: kindling-cli cloud enable|link|status --store FILE --services URL\n"
    "       kindling-cli cloud join LINK --store FILE --services URL\n"
    "       kindling-cli cloud sync [--keep local|cloud] --store FILE --services URL\n";
constexpr int kConflict = 3;
// The shell waits longer than the game, which tries again later anyway.
constexpr int kTimeoutMs = 10000;

struct Arguments {
  std::string verb;
  std::string store;
  std::string services;
  std::string keep;
  std::vector<std::string> rest;
};

Arguments Parse(std::span<char*> args) {
  Arguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string word = args[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::runtime_error(word + " needs a value");
      return args[++i];
    };
    if (word == "--store") {
      parsed.store = value();
    } else if (word == "--services") {
      parsed.services = value();
    } else if (word == "--keep") {
      parsed.keep = value();
      if (parsed.keep != "local" && parsed.keep != "cloud") throw std::runtime_error("--keep is local or cloud");
    } else if (parsed.verb.empty()) {
      parsed.verb = word;
    } else {
      parsed.rest.push_back(word);
    }
  }
  static const std::vector<std::string> kVerbs = {"enable", "link", "join", "status", "sync"};
  if (std::find(kVerbs.begin(), kVerbs.end(), parsed.verb) == kVerbs.end()) throw std::runtime_error("no such command");
  if (parsed.store.empty()) throw std::runtime_error("--store FILE is needed");
  if (parsed.verb != "status" && parsed.services.empty()) throw std::runtime_error("--services URL is needed");
  if (parsed.rest.size() != (parsed.verb == "join" ? 1u : 0u)) throw std::runtime_error("wrong number of words");
  if (!parsed.keep.empty() && parsed.verb != "sync") throw std::runtime_error("--keep is for sync");
  return parsed;
}

std::string SideText(const CloudSide& side, const char* whenWord) {
  return "LVL. " + std::to_string(side.level) + "  " + side.money.ToString() + " coins  (" + whenWord + " " +
         SaveBackups::When(side.when) + ")";
}

}  // namespace

int RunCloudCommand(std::span<char*> args) {
  Arguments a;
  try {
    a = Parse(args);
  } catch (const std::exception& e) {
    std::cerr << "cloud: " << e.what() << '\n' << kUsage;
    return 2;
  }
  std::error_code error;
  if (a.verb == "status" && !std::filesystem::exists(a.store, error)) {
    std::cerr << "cloud status: there is no store at " << a.store << '\n';
    return 1;
  }
  // Everything but status may write the store, so no game may have it open meanwhile.
  StoreLock lock(a.store);
  if (a.verb != "status" && lock.Take() == StoreLock::Outcome::Busy) {
    std::cerr << "cloud " << a.verb << ": " << lock.BusyMessage() << '\n';
    return 1;
  }
  SaveOutcome outcome;
  outcome.path = a.store;
  ReportingStore store(OpenSettingsStore(a.store), outcome);
  ServiceAddresses addresses;
  addresses.baseUrl = a.services;
  addresses.timeoutMs = kTimeoutMs;
  SystemWallClock clock;
  const auto replace = [&store, &clock](const SaveCode::Progress& progress, std::string& problem) {
    return SaveBackups::BackUpAndReplace(store, progress, clock.Now(), problem);
  };
  CloudSync cloud(store, addresses, replace, [&clock] { return clock.Now(); });

  if (a.verb == "status") {
    nlohmann::json out;
    cloud.Describe(out);
    std::cout << out.dump() << '\n';
    return 0;
  }

  ScopedHttpClient http(OpenHttpClient());
  const auto run = [&](auto&& start) {
    start();
    while (cloud.Busy()) {
      http.Get()->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return cloud.LastOutcome();
  };
  using Outcome = CloudSync::Outcome;
  Outcome result = Outcome::Off;
  if (a.verb == "enable") result = run([&] { cloud.Enable({}); });
  if (a.verb == "link") result = run([&] { cloud.Link({}); });
  if (a.verb == "join") result = run([&] { cloud.Join(a.rest[0], {}); });
  if (a.verb == "sync") {
    if (!cloud.On()) {
      std::cerr << "cloud sync: the cloud save is off on this store (cloud enable, or cloud join LINK)\n";
      return 1;
    }
    result = run([&] { cloud.Sync({}); });
    if (result == Outcome::Conflict && !a.keep.empty()) result = run([&] { cloud.Keep(a.keep == "local", {}); });
  }

  switch (result) {
    case Outcome::Conflict: {
      const CloudCopy& copy = *cloud.Conflict();
      std::cout << "conflict: this device and the cloud both changed since version " << cloud.BaseVersion() << '\n'
                << "  local:  " << SideText(cloud.LocalSide(), "as of") << '\n'
                << "  cloud:  " << SideText(copy.side, "saved") << "  version " << copy.version << '\n'
                << "choose with: kindling-cli cloud sync --keep local|cloud\n";
      return kConflict;
    }
    case Outcome::Offline:
    case Outcome::Refused:
    case Outcome::Off:
    case Outcome::Working:
      std::cerr << "cloud " << a.verb << ": " << CloudSync::OutcomeName(result) << ": " << cloud.Problem() << '\n';
      return 1;
    case Outcome::Linked:
      std::cout << "link code " << cloud.LinkCode() << " (valid until " << SaveBackups::When(cloud.LinkExpires())
                << "; once)\n";
      return 0;
    case Outcome::Downloaded:
      std::cout << "downloaded version " << cloud.BaseVersion() << "; the progress before is backup 1\n";
      return 0;
    case Outcome::Uploaded:
    case Outcome::UpToDate:
      std::cout << CloudSync::OutcomeName(result) << ": account " << cloud.ShortAccount() << ", version "
                << cloud.BaseVersion() << '\n';
      return 0;
  }
  return 1;
}

}  // namespace kindling::cli
