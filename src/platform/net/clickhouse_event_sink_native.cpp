/*
 * Sends batches of collected events to ClickHouse over HTTP as INSERT statements and reads a day's
 * totals back with SELECTs. Store() and Rows() both go through Send(), which puts the statement in
 * the URL and the rows in the body, then sorts the answer into stored, unavailable or failed.
 * Send() takes no lock: its callers hold _mutex, which guards the one client and _tableMade. The
 * first batch makes the database, then the table, before its rows go out.
 */
#include "platform/net/clickhouse_event_sink.hpp"

#include <httplib.h>

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

// The names are joined into the SQL unquoted, so only these characters may pass. The empty check
// comes first because front() needs a character; the casts are there because isalnum() and
// isdigit() are undefined for a negative char.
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
  // A time that cannot be read becomes the start of 1970. Years are clamped after the turn to UTC:
  // 1950 gives 1970-01-01 00:00:00, 2200 gives 2105-12-31 23:59:59.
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
      // The high four bits give the first hex digit and the low four the second: '=' is 0x3D, so 3
      // and 13, written %3D.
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

// Defined here because unique_ptr needs the complete httplib::Client to delete it, and the header
// only declares that class.
ClickHouseEventSink::~ClickHouseEventSink() = default;

std::string ClickHouseEventSink::Describe() const {
  return "clickhouse://" + _host + ":" + std::to_string(_port) + "/" + _database + "." + _table;
}

// ReplacingMergeTree drops rows with the same ORDER BY key, but merges only inside a partition.
// `at` comes from the event's own time, not from `received`, so an event sent again falls in the
// same month as before.
std::string ClickHouseEventSink::CreateTableSql() const {
  return "CREATE TABLE IF NOT EXISTS " + _database + "." + _table +
         " (event_id String, time String, at DateTime('UTC'), name String, parameter String, value String,"
         " received String, install String, session String) ENGINE = ReplacingMergeTree() PARTITION BY toYYYYMM(at) ORDER BY (event_id)";
}

EventSink::Outcome ClickHouseEventSink::Send(const std::string& query, const std::string& body, std::string& why,
                                             std::string* answer) {
  const httplib::Result result =
      _client->Post(("/?query=" + QueryParameter(query)).c_str(), body, "application/x-ndjson");
  if (!result) {
    why = "ClickHouse cannot be reached (" + httplib::to_string(result.error()) + ")";
    return Outcome::Unavailable;
  }
  if (result->status == 200) {
    if (answer) *answer = result->body;
    return Outcome::Stored;
  }
  why = "ClickHouse answered " + std::to_string(result->status) + ": " + result->body.substr(0, 300);
  // Its own trouble (starting, overloaded) passes; a refusal of the rows does not.
  return result->status >= 500 ? Outcome::Unavailable : Outcome::Failed;
}

std::vector<std::vector<std::string>> ClickHouseEventSink::Rows(const std::string& query) {
  std::string why, answer;
  {
    std::lock_guard lock(_mutex);
    if (Send(query + " FORMAT TabSeparated", "", why, &answer) != Outcome::Stored) throw std::runtime_error(why);
  }
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < answer.size()) {
    const std::size_t end = std::min(answer.find('\n', start), answer.size());
    std::vector<std::string>& row = rows.emplace_back();
    // The search for a tab is capped at the row's end, so it cannot run into the next row. `field
    // <= end` lets a row that ends in a tab yield its empty last field: "a", tab, newline has end
    // 2 and gives "a" and "".
    for (std::size_t field = start; field <= end;) {
      const std::size_t tab = std::min(answer.find('\t', field), end);
      row.push_back(answer.substr(field, tab - field));
      field = tab + 1;
    }
    start = end + 1;
  }
  return rows;
}

// The day is checked as digits before it goes into the statements.
DayReport ClickHouseEventSink::Report(std::string_view day) {
  if (!IsReportDay(day)) throw std::invalid_argument("a day reads YYYY-MM-DD");
  const std::string from = " FROM " + _database + "." + _table + " FINAL WHERE toDate(at) = '" + std::string(day) + "'";
  DayReport report;
  for (const auto& row : Rows("SELECT name, count() AS n" + from + " GROUP BY name ORDER BY n DESC, name")) {
    if (row.size() < 2) continue;
    report.countsByName.emplace_back(row[0], std::stoll(row[1]));
    report.events += std::stoll(row[1]);
  }
  for (const auto& row : Rows("SELECT uniqExactIf(install, install != ''), uniqExactIf(session, session != '')" + from)) {
    if (row.size() < 2) continue;
    report.players = std::stoll(row[0]);
    report.sessions = std::stoll(row[1]);
  }
  // A value that is no number turns into 0, which BETWEEN drops. The levels left, 1 to 10, map to
  // indexes 0 to 9 and stay inside the array.
  for (const auto& row : Rows("SELECT toInt32OrZero(value) AS level, uniqExactIf(install, install != '')" + from +
                              " AND name = 'level_completed' AND level BETWEEN 1 AND 10 GROUP BY level")) {
    if (row.size() < 2) continue;
    report.finishedLevel[static_cast<std::size_t>(std::stoi(row[0]) - 1)] = std::stoll(row[1]);
  }
  return report;
}

EventSink::Outcome ClickHouseEventSink::Store(const std::vector<CollectedEvent>& events, const std::string& received,
                                              std::string& why) {
  std::string rows;
  for (const CollectedEvent& e : events) {
    // With `replace`, bytes that are not valid UTF-8 become replacement characters; by default
    // dump() would throw and the whole batch would go unsent.
    rows += nlohmann::json{{"event_id", e.id}, {"time", e.time},   {"at", DateTimeText(e.time)}, {"name", e.name},
                           {"parameter", e.parameter}, {"value", e.value}, {"received", received},
                           {"install", e.install}, {"session", e.session}}
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    rows += '\n';
  }
  std::lock_guard lock(_mutex);
  // The flag is set only after both statements succeed, so a failed attempt is repeated with the
  // next batch; IF NOT EXISTS makes the repeat harmless.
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
