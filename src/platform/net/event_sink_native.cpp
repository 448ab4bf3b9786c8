/*
 * Opens the event store that an address text names, checks the day a report is asked for and lays
 * out the finished report as text. OpenEventSink() only takes the address apart;
 * ClickHouseEventSink checks its database and table names itself. Its Report() relies on
 * IsReportDay() before it puts the day into SQL.
 */
#include "platform/net/event_sink.hpp"

#include <charconv>
#include <stdexcept>

#include "platform/net/clickhouse_event_sink.hpp"
#include "platform/net/sqlite_event_sink.hpp"

namespace kindling {

std::unique_ptr<EventSink> OpenEventSink(std::string_view address, const std::filesystem::path& dataDir) {
  if (address.empty()) return std::make_unique<SqliteEventSink>(dataDir / "events.sqlite");
  if (address.starts_with("sqlite:")) {
    const std::string_view path = address.substr(7);
    if (path.empty()) throw std::invalid_argument("sqlite: needs a file, as in sqlite:/srv/kindling/events.sqlite");
    return std::make_unique<SqliteEventSink>(std::filesystem::path(path));
  }
  constexpr std::string_view kClickHouse = "clickhouse://";
  if (address.starts_with(kClickHouse)) {
    const std::string_view rest = address.substr(kClickHouse.size());
    // For db:8123/game.events the slash at 7 ends the host and port, the colon at 2 splits them,
    // and the dot at 4 of the remainder splits game from events.
    const std::size_t slash = rest.find('/');
    const std::string_view hostPort = rest.substr(0, slash);
    const std::size_t colon = hostPort.rfind(':');
    const std::string_view where = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    const std::size_t dot = where.find('.');
    int port = 0;
    // The number must reach the end of the text, so 8123x is refused. An empty or overflowing
    // number leaves `port` at 0, which the range check below refuses.
    const bool portRead = colon != std::string_view::npos &&
                          std::from_chars(hostPort.data() + colon + 1, hostPort.data() + hostPort.size(), port).ptr ==
                              hostPort.data() + hostPort.size();
    if (colon == 0 || !portRead || port <= 0 || port > 65535 || dot == std::string_view::npos) {
      throw std::invalid_argument("a ClickHouse address reads clickhouse://HOST:PORT/DATABASE.TABLE (the HTTP port)");
    }
    return std::make_unique<ClickHouseEventSink>(std::string(hostPort.substr(0, colon)), port,
                                                 std::string(where.substr(0, dot)), std::string(where.substr(dot + 1)));
  }
  throw std::invalid_argument("events go to sqlite:PATH or clickhouse://HOST:PORT/DATABASE.TABLE, not " + std::string(address));
}

bool IsReportDay(std::string_view day) {
  // The length is checked before any index is used, and the digits before the arithmetic, where
  // '1' and '2' give 1 * 10 + 2 = 12.
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (day[i] < '0' || day[i] > '9') return false;
  }
  const int month = (day[5] - '0') * 10 + (day[6] - '0');
  const int date = (day[8] - '0') * 10 + (day[9] - '0');
  return month >= 1 && month <= 12 && date >= 1 && date <= 31;
}

std::string FormatDayReport(std::string_view day, const DayReport& report) {
  std::string out = "events on " + std::string(day) + " (UTC): " + std::to_string(report.events) + " from " +
                    std::to_string(report.players) + " players in " + std::to_string(report.sessions) + " sessions\n";
  for (const auto& [name, count] : report.countsByName) out += "  " + std::to_string(count) + "\t" + name + "\n";
  out += "players who finished picture 1..10:";
  // All ten numbers are printed, zeros included, because only the position tells which picture a
  // number belongs to.
  for (long long players : report.finishedLevel) out += " " + std::to_string(players);
  out += "\n";
  return out;
}

}  // namespace kindling
