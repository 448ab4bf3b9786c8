#include "platform/net/clickhouse_event_sink.hpp"

#include <httplib.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

bool PlainName(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// The DateTime text ClickHouse reads ("YYYY-MM-DD hh:mm:ss", UTC) for a round-trip time, held
// to the years a DateTime holds.
std::string DateTimeText(const std::string& roundTrip) {
  const std::optional<DateTime> when = ParseRoundTrip(roundTrip);
  DateTime::Parts p = when ? when->ToUtc().ToParts() : DateTime::Parts{1970, 1, 1, 0, 0, 0, 0};
  if (p.year < 1970) p = {1970, 1, 1, 0, 0, 0, 0};
  if (p.year > 2105) p = {2105, 12, 31, 23, 59, 59, 0};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
  return text;
}

// The statement as a query parameter.
std::string QueryParameter(const std::string& sql) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : sql) {
    if (std::isalnum(c) || c == '_' || c == '.' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

ClickHouseEventSink::ClickHouseEventSink(std::string host, int port, std::string database, std::string table)
    : _host(std::move(host)), _database(std::move(database)), _table(std::move(table)), _port(port) {
  if (!PlainName(_database) || !PlainName(_table)) {
    throw std::invalid_argument("the ClickHouse database and table must be plain names (letters, digits, _)");
  }
  _client = std::make_unique<httplib::Client>(_host, _port);
  _client->set_connection_timeout(2, 0);
  _client->set_read_timeout(10, 0);
  _client->set_write_timeout(10, 0);
}

ClickHouseEventSink::~ClickHouseEventSink() = default;

std::string ClickHouseEventSink::Describe() const {
  return "clickhouse://" + _host + ":" + std::to_string(_port) + "/" + _database + "." + _table;
}

std::string ClickHouseEventSink::CreateTableSql() const {
  return "CREATE TABLE IF NOT EXISTS " + _database + "." + _table +
         " (event_id String, time String, at DateTime('UTC'), name String, parameter String, value String,"
         " received String) ENGINE = ReplacingMergeTree() PARTITION BY toYYYYMM(at) ORDER BY (event_id)";
}

EventSink::Outcome ClickHouseEventSink::Send(const std::string& query, const std::string& body, std::string& why) {
  const httplib::Result result =
      _client->Post(("/?query=" + QueryParameter(query)).c_str(), body, "application/x-ndjson");
  if (!result) {
    why = "ClickHouse cannot be reached (" + httplib::to_string(result.error()) + ")";
    return Outcome::Unavailable;
  }
  if (result->status == 200) return Outcome::Stored;
  why = "ClickHouse answered " + std::to_string(result->status) + ": " + result->body.substr(0, 300);
  // Its own trouble (starting, overloaded) passes; a refusal of the rows does not.
  return result->status >= 500 ? Outcome::Unavailable : Outcome::Failed;
}

EventSink::Outcome ClickHouseEventSink::Store(const std::vector<CollectedEvent>& events, const std::string& received,
                                              std::string& why) {
  std::string rows;
  for (const CollectedEvent& e : events) {
    rows += nlohmann::json{{"event_id", e.id}, {"time", e.time},   {"at", DateTimeText(e.time)}, {"name", e.name},
                           {"parameter", e.parameter}, {"value", e.value}, {"received", received}}
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    rows += '\n';
  }
  std::lock_guard lock(_mutex);
  if (!_tableMade) {
    Outcome made = Send("CREATE DATABASE IF NOT EXISTS " + _database, "", why);
    if (made == Outcome::Stored) made = Send(CreateTableSql(), "", why);
    if (made != Outcome::Stored) return made;
    _tableMade = true;
  }
  // One insert a batch: ClickHouse takes it whole or not at all.
  return Send("INSERT INTO " + _database + "." + _table + " FORMAT JSONEachRow", rows, why);
}

}  // namespace kindling
