#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kindling {

// One analytics event as the collector took it. `id` is the game's own for the event (the same
// when a batch is sent again after a lost answer), so a store can count it once; `install` and
// `session` are the random ids of the installation and the run that sent it (empty from games
// that send none).
struct CollectedEvent {
  std::string id, time, name, parameter, value, install, session;
};

// One UTC day of events, for the designers: how often each event came, from how many players
// (installations) in how many sessions, and how many players finished each of the first ten
// pictures ("level_completed" with that number).
struct DayReport {
  std::vector<std::pair<std::string, long long>> countsByName;  // most first, then by name
  long long events = 0, players = 0, sessions = 0;
  std::array<long long, 10> finishedLevel = {};  // [0]: players who finished the first picture
};

// Where the collector keeps the batches it accepts (native only).
class EventSink {
 public:
  enum class Outcome { Stored, Unavailable, Failed };
  virtual ~EventSink() = default;
  // All of the batch or none of it; `received` is the server's round-trip time text. An event
  // whose id was stored before is not stored again. Unavailable: the store cannot be reached now
  // (the game keeps the batch and sends it later); Failed: it refused it.
  virtual Outcome Store(const std::vector<CollectedEvent>& events, const std::string& received, std::string& why) = 0;
  // Where it keeps them, for the server's first line ("events.sqlite in DIR", an address).
  virtual std::string Describe() const = 0;
  // The day's report; `day` is YYYY-MM-DD (std::invalid_argument otherwise); throws
  // std::runtime_error when the store cannot be read. An event sent twice counts once.
  virtual DayReport Report(std::string_view day) = 0;
};

// The store an events address names: empty for DIR/events.sqlite, `sqlite:PATH` for a file,
// `clickhouse://HOST:PORT/DATABASE.TABLE` for that table over ClickHouse's HTTP interface
// (made when missing). Throws std::invalid_argument for an address it cannot read and
// std::runtime_error when a SQLite file cannot be opened.
std::unique_ptr<EventSink> OpenEventSink(std::string_view address, const std::filesystem::path& dataDir);

// Whether `day` reads YYYY-MM-DD with a real month and day.
bool IsReportDay(std::string_view day);
// The report as the designers read it: the counts, players, sessions and the funnel.
std::string FormatDayReport(std::string_view day, const DayReport& report);

}  // namespace kindling
