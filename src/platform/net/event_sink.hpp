#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kindling {

// One analytics event as the collector took it. `id` is the game's own for the event (the same
// when a batch is sent again after a lost answer), so a store can count it once.
struct CollectedEvent {
  std::string id, time, name, parameter, value;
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
};

// The store an events address names: empty for DIR/events.sqlite, `sqlite:PATH` for a file,
// `clickhouse://HOST:PORT/DATABASE.TABLE` for that table over ClickHouse's HTTP interface
// (made when missing). Throws std::invalid_argument for an address it cannot read and
// std::runtime_error when a SQLite file cannot be opened.
std::unique_ptr<EventSink> OpenEventSink(std::string_view address, const std::filesystem::path& dataDir);

}  // namespace kindling
