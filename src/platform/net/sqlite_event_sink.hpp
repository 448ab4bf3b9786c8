#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/event_sink.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace kindling {

// The events in one SQLite file (table `events`), the default beside the server: a designer
// reads it with sqlite3. Ids are unique, so an event sent again is stored once.
class SqliteEventSink : public EventSink {
 public:
  // Opens (or makes) the file; throws std::runtime_error with a message when it cannot.
  explicit SqliteEventSink(const std::filesystem::path& file);
  ~SqliteEventSink() override;
  SqliteEventSink(const SqliteEventSink&) = delete;
  SqliteEventSink& operator=(const SqliteEventSink&) = delete;

  Outcome Store(const std::vector<CollectedEvent>& events, const std::string& received, std::string& why) override;
  std::string Describe() const override;
  DayReport Report(std::string_view day) override;

 private:
  // A batch waiting for its transaction.
  struct Pending {
    const std::vector<CollectedEvent>& events;
    const std::string& received;
    std::string why = {};
    bool stored = false;
    bool done = false;
  };
  void Exec(const char* sql, const std::string& path);
  void WriteTogether(const std::vector<Pending*>& group);
  bool InsertAll(const Pending& batch);

  std::filesystem::path _file;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _insert = nullptr;
  std::mutex _queueMutex;
  std::condition_variable _written;
  std::vector<Pending*> _queue;
  bool _writing = false;
};

}  // namespace kindling
