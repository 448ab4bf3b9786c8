/*
 * Measures how fast events are stored, first as plain SQLite inserts and then as HTTP posts to a
 * running collector. Both group events in batches of 50 and count single events as items, so their
 * rates compare directly. Each run works in its own temporary directory.
 */
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "../tests/platform/temp_dir.hpp"
#include "platform/net/collector_server.hpp"
#include "platform/net/sqlite_event_sink.hpp"

namespace kindling {
namespace {

constexpr int kBatchEvents = 50;

std::string Batch() {
  std::string batch;
  for (int i = 0; i < kBatchEvents; ++i) {
    // The raw string stops inside the open value; the index, quote and brace complete it, giving
    // hire_upgrade_0 to hire_upgrade_49, one object a line.
    batch += R"({"time": "2026-05-01T14:03:07.1234567Z", "name": "upgrade_pressed", "parameter": "id", "value": "hire_upgrade_)" +
             std::to_string(i) + "\"}\n";
  }
  return batch;
}

// What the collector is measured against: the same rows, ids and all, a transaction of 50 at a
// time, into a file the collector's own store made (its schema and index), with no HTTP and no
// parsing.
void BM_BareSqliteInserts(benchmark::State& state) {
  testing::TempDir dir;
  { SqliteEventSink made(dir.File("events.sqlite")); }
  // The sink above is already destroyed when this connection opens; the table it made must have
  // the unique event_id that ON CONFLICT relies on.
  sqlite3* db = nullptr;
  sqlite3_open(dir.File("events.sqlite").c_str(), &db);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO events (event_id, time, name, parameter, value, received, install, session)"
                     " VALUES (?, ?, ?, ?, ?, ?, '', '') ON CONFLICT (event_id) DO NOTHING",
                     -1, &insert, nullptr);
  // Runs on across iterations so that ids stay distinct; a repeated id would insert nothing and
  // make the baseline look faster.
  long long next = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < kBatchEvents; ++i) {
      char id[40];
      // Eight hex digits of time and 24 of counter make 32 characters, which fit the buffer with
      // the terminator.
      std::snprintf(id, sizeof id, "%08llx%024llx", static_cast<unsigned long long>(std::time(nullptr)), next++);
      const std::string value = "hire_upgrade_" + std::to_string(i);
      sqlite3_bind_text(insert, 1, id, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, "2026-05-01T14:03:07.1234567Z", -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, "upgrade_pressed", -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, "id", -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 5, value.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 6, "2026-05-01T14:03:08.0000000Z", -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      // A stepped statement must be reset before its parameters can be bound again.
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // Finalized first, because sqlite3_close refuses to close a connection that still has
  // statements.
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kBatchEvents);
}
BENCHMARK(BM_BareSqliteInserts)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Eight games posting their batches on kept-alive connections, as fast as the collector answers.
void BM_CollectorEightPosters(benchmark::State& state) {
  testing::TempDir dir;
  // Port 0 lets the system choose a free port, so the clients ask server.Port() after Start().
  CollectorServer server({"127.0.0.1", 0, dir.Path()});
  server.Start();
  const std::string batch = Batch();
  constexpr int kPosters = 8, kBatchesEach = 10;
  std::vector<httplib::Client> clients;
  clients.reserve(kPosters);
  for (int i = 0; i < kPosters; ++i) {
    httplib::Client& client = clients.emplace_back("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
  }
  std::int64_t refused = 0;
  for (auto _ : state) {
    std::vector<std::thread> posters;
    // One slot per thread, so the posters share no counter; the slots are summed only after the
    // joins.
    std::vector<int> failures(kPosters, 0);
    for (int p = 0; p < kPosters; ++p) {
      posters.emplace_back([&, p] {
        for (int b = 0; b < kBatchesEach; ++b) {
          auto res = clients[p].Post("/events", batch, "application/x-ndjson");
          if (!res || res->status != 200) ++failures[p];
        }
      });
    }
    for (std::thread& poster : posters) poster.join();
    for (int f : failures) refused += f;
  }
  if (refused > 0) state.SkipWithError("the collector refused batches");
  // One iteration is 8 posters × 10 batches × 50 events, or 4000 items.
  state.SetItemsProcessed(state.iterations() * kPosters * kBatchesEach * kBatchEvents);
}
// The posting happens on other threads, so the main thread's CPU time would miss most of it.
BENCHMARK(BM_CollectorEightPosters)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kindling
