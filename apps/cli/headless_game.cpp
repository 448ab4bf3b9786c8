/*
 * Starts the game inside this process from command-line options and, when it is destroyed, tries
 * to deliver the analytics still waiting. The constructor goes in a fixed order: lock, clock,
 * store, preset values, seed and services, and only then the start scene, which so finds them all
 * in place. The app owns the clock and the store; this class keeps plain pointers to both.
 */
#include "headless_game.hpp"

#include <charconv>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/analytic_events.hpp"
#include "core/preferences.hpp"
#include "platform/log/log.hpp"
#include "platform/net/http_activity.hpp"
#include "platform/services/collector_sink.hpp"
#include "platform/net/service_addresses.hpp"
#include "platform/services/line_store.hpp"
#include "platform/store/open_settings_store.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/time/system_wall_clock.hpp"
#include "render_gl/mesh_library_bounds.hpp"
#include "scenes/shipped_services_config.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling::cli {

// Words it does not know go to rest in their order, for the caller to judge, so a misspelt option
// is not refused here.
HeadlessOptions ParseHeadlessOptions(std::span<char*> args, std::vector<std::string>& rest) {
  HeadlessOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string word = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::runtime_error(word + " needs a value");
      // Moves the loop's own index on, so the value is not read again as an option.
      return args[++i];
    };
    if (word == "--store") {
      options.storePath = value();
    } else if (word == "--seed") {
      std::string text = value();
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
      // from_chars stops at the first character that does not fit, so "12x" ends early and is
      // refused.
      if (ec != std::errc() || end != text.data() + text.size()) throw std::runtime_error("--seed needs a whole number, not " + text);
    } else if (word == "--now") {
      options.now = value();
    } else if (word == "--services") {
      options.services = value();
    } else if (word == "--analytics") {
      options.analyticsFolder = value();
    } else {
      rest.push_back(word);
    }
  }
  return options;
}

HeadlessGame::HeadlessGame(const HeadlessOptions& options) {
  if (!options.storePath.empty()) {
    _lock.emplace(options.storePath);
    const StoreLock::Outcome locked = _lock->Take();
    // A busy store ends construction before the store is opened; a lock file that cannot be made
    // only earns a warning.
    if (locked == StoreLock::Outcome::Busy) throw StoreBusy(_lock->BusyMessage());
    if (locked == StoreLock::Outcome::Unavailable) Log::Warning("no lock file can be made at " + _lock->LockPath() + "; nothing keeps a second game off this store");
  }
  auto wall = std::make_unique<ManualWallClock>(SystemWallClock().Now());
  // Without --now the clock starts at the system's present.
  if (options.now) {
    auto when = ParseRoundTrip(*options.now);
    if (!when) throw std::runtime_error("--now needs an ISO-8601 date-time, not " + *options.now);
    wall->Set(*when);
  }
  // Taken before the move, which leaves wall empty.
  _wall = wall.get();
  _app.SetWallClock(std::move(wall));
  if (!options.storePath.empty()) {
    if (!options.saves) throw std::logic_error("a store needs somewhere to tally its saves");
    options.saves->path = options.storePath;
    auto store = std::make_unique<ReportingStore>(OpenSettingsStore(options.storePath), *options.saves);
    _store = store.get();
    _app.SetStore(std::move(store));
  }
  SettingsStore& store = _app.Store();
  // Written after the store is in place, so a preset value replaces a stored one under the same
  // key.
  for (const auto& [key, value] : options.preset) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const std::string* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
  }
  // The tunables are one object for the process: a second game in it reads its own store's.
  if (Preferences* tunables = Preferences::LoadedInstance()) tunables->Load(store);
  _app.random.Seed(options.seed);
  LineStore::folder = options.analyticsFolder;
  _app.waitForNetwork = true;
  UseMeshLibraryBounds();
  UseShippedServicesConfig();
  ServiceAddresses::baseUrlOverride = options.services;
  RegisterGameScenes(_app.scenes);
  _app.scenes.LoadNow(kStartSceneName);
}

// A run is short next to a player's session: what it reported should reach the collector
// before the process ends, not wait for a next start that may never come. Each batch's answer
// is waited for, as a headless frame waits for its requests.
HeadlessGame::~HeadlessGame() {
  AnalyticEvents* analytics = AnalyticEvents::instance;
  CollectorSink* collector = analytics ? analytics->Collector() : nullptr;
  // Without a collector that is ready and may send, or without an HTTP client, there is nothing to
  // wait for.
  if (!collector || !collector->Ready() || !collector->MaySend() || !HttpClient::Current) return;
  // Bounded by kLastBatches, so a long backlog cannot hold up the end of the process without
  // limit.
  for (int batch = 0; batch < kLastBatches && collector->Pending() > 0; ++batch) {
    collector->PostSoon();
    collector->Tick(_app.clock.RealTime());
    // Waited for and polled before the status is read, so that the status belongs to this batch.
    WaitForRequestsInFlight();
    HttpClient::Current->Poll();
    // After a first failure the rest is not tried; it is counted in the warning below.
    if (collector->LastStatus() != 200) break;
  }
  if (collector->Pending() > 0) Log::Warning("analytics: " + std::to_string(collector->Pending()) + " events were not delivered");
}

}  // namespace kindling::cli
