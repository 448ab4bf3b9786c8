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
    const std::size_t slash = rest.find('/');
    const std::string_view hostPort = rest.substr(0, slash);
    const std::size_t colon = hostPort.rfind(':');
    const std::string_view where = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    const std::size_t dot = where.find('.');
    int port = 0;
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

}  // namespace kindling
