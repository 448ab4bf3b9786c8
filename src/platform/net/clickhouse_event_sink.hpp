#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/event_sink.hpp"

namespace httplib {
class Client;
}

namespace kindling {

// The events in a ClickHouse table, over its HTTP interface as JSONEachRow: the store past one
// machine. The table (made when missing, with its database) is a ReplacingMergeTree keyed by
// the event's id, so an event sent again counts once in queries that read it with FINAL. Every
// event keeps the game's time text and gains `at`, a DateTime of it, by which the table is
// split into months.
class ClickHouseEventSink : public EventSink {
 public:
  // Database and table are plain names (letters, digits, underscores; not starting with a
  // digit); throws std::invalid_argument otherwise. Nothing is sent until the first batch.
  ClickHouseEventSink(std::string host, int port, std::string database, std::string table);
  ~ClickHouseEventSink() override;

  Outcome Store(const std::vector<CollectedEvent>& events, const std::string& received, std::string& why) override;
  std::string Describe() const override;
  DayReport Report(std::string_view day) override;
  // The statement that makes the table, as sent.
  std::string CreateTableSql() const;

 private:
  Outcome Send(const std::string& query, const std::string& body, std::string& why, std::string* answer = nullptr);
  // The answer's rows as tab-separated fields; throws std::runtime_error when it fails.
  std::vector<std::vector<std::string>> Rows(const std::string& query);

  std::string _host, _database, _table;
  int _port;
  std::mutex _mutex;  // one client, one request at a time
  std::unique_ptr<httplib::Client> _client;
  bool _tableMade = false;
};

}  // namespace kindling
