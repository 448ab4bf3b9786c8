/*
 * Stores batches of events in one SQLite file and counts a day's events back out of it. The
 * constructor brings the table up to date, then prepares the one insert that serves every row.
 * Store queues the caller's batch; one caller at a time becomes the writer and puts the whole
 * queue into a single transaction, while the others wait for their batch to be marked done.
 * _queueMutex guards the queue and the _writing flag but is released during the writing itself.
 */
#include "platform/net/sqlite_event_sink.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace kindling {

SqliteEventSink::SqliteEventSink(const std::filesystem::path& file) : _file(file) {
  std::error_code ec;
  // The error is dropped here: a folder that could not be made shows when the file fails to open.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::string path = file.string();
  if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(_db));
  // WAL lets others read the file while a batch is written. An existing table is left as it is,
  // hence the column check below.
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, time TEXT NOT NULL, name TEXT NOT NULL,"
      " parameter TEXT NOT NULL, value TEXT NOT NULL, received TEXT NOT NULL);";
  Exec(schema, path);
  // Files from before events had ids gain the columns; their old rows keep none.
  for (const char* column : {"event_id", "install", "session"}) {
    sqlite3_stmt* found = nullptr;
    sqlite3_prepare_v2(_db, "SELECT 1 FROM pragma_table_info('events') WHERE name = ?", -1, &found, nullptr);
    sqlite3_bind_text(found, 1, column, -1, SQLITE_STATIC);
    const bool has = found && sqlite3_step(found) == SQLITE_ROW;
    sqlite3_finalize(found);
    // Adding a column that exists is an error and Exec would throw, so it is looked up first. A
    // new table gets these three here too.
    if (!has) Exec(("ALTER TABLE events ADD COLUMN " + std::string(column) + " TEXT;").c_str(), path);
  }
  // Needs the event_id column, and the insert's ON CONFLICT needs this index to compile. NULLs do
  // not clash in it, so rows without an id can be many.
  Exec("CREATE UNIQUE INDEX IF NOT EXISTS events_by_event_id ON events (event_id);", path);
  // An event sent again is the one already stored: skipped, and the batch still succeeds.
  if (sqlite3_prepare_v2(_db,
                         "INSERT INTO events (event_id, time, name, parameter, value, received, install, session)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
                         " ON CONFLICT (event_id) DO NOTHING",
                         -1, &_insert, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("cannot prepare the insert: ") + sqlite3_errmsg(_db));
  }
}

SqliteEventSink::~SqliteEventSink() {
  // Statement first: sqlite3_close refuses while one is still open.
  sqlite3_finalize(_insert);
  sqlite3_close(_db);
}

void SqliteEventSink::Exec(const char* sql, const std::string& path) {
  char* error = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // Copied before SQLite's own text is freed.
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("cannot prepare " + path + ": " + message);
  }
}

std::string SqliteEventSink::Describe() const { return _file.string(); }

DayReport SqliteEventSink::Report(std::string_view day) {
  if (!IsReportDay(day)) throw std::invalid_argument("a day reads YYYY-MM-DD");
  std::lock_guard lock(_queueMutex);
  DayReport report;
  // The game's time texts carry their offset; the day is the instant's in UTC.
  const std::string inDay = " FROM events WHERE date(substr(time, 1, 23) || substr(time, 28)) = ?1";
  // Runs one query for the day, handing over row by row. The condition in inDay drops characters
  // 24 to 27, the fraction's digits past milliseconds: "2024-05-01T23:30:00.0000000-02:00" is read
  // as 23:30:00.000-02:00, which is 01:30 UTC and counts for 2024-05-02.
  auto each = [&](const std::string& sql, auto&& row) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &query, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("cannot read the events: ") + sqlite3_errmsg(_db));
    }
    sqlite3_bind_text(query, 1, day.data(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(query) == SQLITE_ROW) row(query);
    sqlite3_finalize(query);
  };
  each("SELECT name, count(*) AS n" + inDay + " GROUP BY name ORDER BY n DESC, name", [&](sqlite3_stmt* q) {
    report.countsByName.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sqlite3_column_int64(q, 1));
    report.events += sqlite3_column_int64(q, 1);
  });
  // NULLIF turns an empty id into NULL, which count(DISTINCT) skips: such events add to the total
  // but to no player or session.
  each("SELECT count(DISTINCT NULLIF(install, '')), count(DISTINCT NULLIF(session, ''))" + inDay, [&](sqlite3_stmt* q) {
    report.players = sqlite3_column_int64(q, 0);
    report.sessions = sqlite3_column_int64(q, 1);
  });
  each("SELECT CAST(value AS INTEGER) AS level, count(DISTINCT NULLIF(install, ''))" + inDay +
           " AND name = 'level_completed' AND level BETWEEN 1 AND 10 GROUP BY level",
       [&](sqlite3_stmt* q) {
         // Level 1 goes to index 0 and level 10 to index 9; the query's BETWEEN keeps the index in
         // that range.
         report.finishedLevel[static_cast<std::size_t>(sqlite3_column_int(q, 0) - 1)] = sqlite3_column_int64(q, 1);
       });
  return report;
}

// Batches that arrive while a transaction is being written share the next one, each in a
// savepoint of its own: one disk flush for all of them.
EventSink::Outcome SqliteEventSink::Store(const std::vector<CollectedEvent>& events, const std::string& received,
                                          std::string& why) {
  // Lives on this stack and refers to the caller's arguments, so Store must not return before the
  // batch is done.
  Pending mine{events, received};
  std::unique_lock lock(_queueMutex);
  _queue.push_back(&mine);
  while (!mine.done) {
    if (_writing) {
      _written.wait(lock);
      continue;
    }
    _writing = true;
    std::vector<Pending*> group;
    // This caller's batch is in the group too: it is not done and nobody is writing, so it is
    // still queued. Later arrivals go into the emptied queue.
    group.swap(_queue);
    lock.unlock();
    WriteTogether(group);
    lock.lock();
    // Marked under the lock, as a batch's owner may return and take it off its stack once it sees
    // this.
    for (Pending* batch : group) batch->done = true;
    _writing = false;
    // All are woken: some waiters are done, and one whose batch came later must become the next
    // writer. Waking a single finished one would leave that batch lying.
    _written.notify_all();
  }
  why = mine.why;
  return mine.stored ? Outcome::Stored : Outcome::Failed;
}

void SqliteEventSink::WriteTogether(const std::vector<Pending*>& group) {
  // Overrides batches already counted as stored, but keeps a reason that a batch has of its own.
  auto failAll = [&] {
    for (Pending* batch : group) {
      batch->stored = false;
      if (batch->why.empty()) batch->why = sqlite3_errmsg(_db);
    }
  };
  // IMMEDIATE takes the write lock now, so a locked database shows before any row is inserted.
  if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failAll();
  for (Pending* batch : group) {
    sqlite3_exec(_db, "SAVEPOINT batch", nullptr, nullptr, nullptr);
    batch->stored = InsertAll(*batch);
    if (!batch->stored) {
      // Read before the rollback, whose own result would replace the message.
      batch->why = sqlite3_errmsg(_db);
      sqlite3_exec(_db, "ROLLBACK TO batch", nullptr, nullptr, nullptr);
    }
    // ROLLBACK TO undoes the rows but leaves the savepoint open, so it is released in both cases.
    sqlite3_exec(_db, "RELEASE batch", nullptr, nullptr, nullptr);
  }
  if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Before the ROLLBACK, so the reason given is the COMMIT's.
    failAll();
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool SqliteEventSink::InsertAll(const Pending& batch) {
  for (const CollectedEvent& e : batch.events) {
    // Stored as text, empty ids would count as the same event and all but the first would be
    // skipped.
    if (e.id.empty()) {
      sqlite3_bind_null(_insert, 1);
    } else {
      sqlite3_bind_text(_insert, 1, e.id.c_str(), static_cast<int>(e.id.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_text(_insert, 2, e.time.c_str(), static_cast<int>(e.time.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 3, e.name.c_str(), static_cast<int>(e.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 4, e.parameter.c_str(), static_cast<int>(e.parameter.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 5, e.value.c_str(), static_cast<int>(e.value.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 6, batch.received.c_str(), static_cast<int>(batch.received.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 7, e.install.c_str(), static_cast<int>(e.install.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 8, e.session.c_str(), static_cast<int>(e.session.size()), SQLITE_TRANSIENT);
    // A skipped duplicate ends in SQLITE_DONE as well, so it counts as success.
    const bool done = sqlite3_step(_insert) == SQLITE_DONE;
    // Needed before the next event's values can be bound, and after a failure too, since later
    // batches use the same statement.
    sqlite3_reset(_insert);
    if (!done) return false;
  }
  return true;
}

}  // namespace kindling
