#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/net/http_client.hpp"
#include "platform/store/store_lock.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "reporting_store.hpp"

namespace kindling::cli {

struct HeadlessOptions {
  std::string storePath;  // empty: a store in memory
  std::uint64_t seed = 0;
  std::optional<std::string> now;  // ISO-8601; default: the machine's clock at start
  SaveOutcome* saves = nullptr;    // where the store's saves are tallied; needed with storePath
  std::optional<std::string> services;  // base address of the game's services for this run
  // Written into the store before the game starts, as if stored there (tunables of another run).
  std::vector<std::pair<std::string, StoredValue>> preset;
  std::string analyticsFolder;     // where the event log and unsent events go; empty: nowhere on disk
};

// Another process has the store open; the command exits 1.
struct StoreBusy : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The real game without a window: its scenes registered, its start scene loaded, a wall
// clock that moves only with the frames (or when told). A game on a store file holds the
// store's lock for its whole life, so a run that starts another process on the same store ends
// its game first.
class HeadlessGame {
 public:
  // Throws StoreBusy when another process holds the store, std::runtime_error for bad options.
  explicit HeadlessGame(const HeadlessOptions& options);
  // Hands the run's last events to the collector (a few batches at most).
  ~HeadlessGame();
  App& GetApp() { return _app; }
  ManualWallClock& Wall() { return *_wall; }
  // The file store, when the game has one (--store).
  ReportingStore* Store() { return _store; }

 private:
  static constexpr int kLastBatches = 4;
  std::optional<StoreLock> _lock;  // first, so it is let go only after the store's last save
  ScopedHttpClient _http{OpenHttpClient()};
  App _app;
  ManualWallClock* _wall = nullptr;
  ReportingStore* _store = nullptr;
};

// Parses --store, --seed, --now, --services and --analytics out of args; the rest go to `rest`. Throws on bad values.
HeadlessOptions ParseHeadlessOptions(std::span<char*> args, std::vector<std::string>& rest);

}  // namespace kindling::cli
