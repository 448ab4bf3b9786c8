// Two collectors on one ClickHouse, eight posters over both, and ClickHouse stopped for a while
// in the middle: every batch a poster was told was stored is there exactly once, and every other
// batch was refused and sent again. Runs only beside a ClickHouse that it may stop
// (KINDLING_CLICKHOUSE and KINDLING_BACKENDS, the folder scripts/backends.sh started it in);
// the test command does that.
#include <httplib.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "platform/net/collector_server.hpp"

namespace kindling {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPosters = 8;
constexpr int kBatch = 50;
constexpr auto kRun = std::chrono::seconds(20);
// The pause starts at 6 s and lasts 5, well inside the 20 s run, so there is posting before,
// during and after it.
constexpr auto kPauseAt = std::chrono::seconds(6);
constexpr int kPauseSeconds = 5;

std::string EventId(int poster, int batch, int line) {
  char id[40];
  std::snprintf(id, sizeof id, "%02d%010d%04d", poster, batch, line);
  return id;
}

// One JSON object per line. The body depends only on the two arguments, so a batch sent again
// carries the same ids.
std::string Batch(int poster, int batch) {
  std::string body;
  for (int line = 0; line < kBatch; ++line) {
    body += R"({"id": ")" + EventId(poster, batch, line) +
            R"(", "install": "p)" + std::to_string(poster) + R"(", "session": "s1", "time": "2027-01-04T10:00:00.0000000Z", "name": "scale", "parameter": "", "value": ""})" "\n";
  }
  return body;
}

struct Posted {
  std::set<std::string> acknowledged;
  long refusals = 0;
  double seconds = 0;
  double EventsPerSecond() const { return static_cast<double>(acknowledged.size()) / seconds; }
};

// Eight posters for `run`, alternating between the two ports, each batch sent again (to either)
// until one says it is stored, as the game does.
Posted PostFor(std::array<int, 2> ports, Clock::duration run) {
  // Guards posted.acknowledged, which the poster threads fill together; refusals is atomic and
  // needs no lock.
  std::mutex acknowledgedMutex;
  Posted posted;
  std::atomic<long> refusals{0};
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> posters;
  for (int poster = 0; poster < kPosters; ++poster) {
    // poster is copied because the loop variable moves on while the thread runs. The rest is taken
    // by reference, which holds since the threads are joined before this function returns.
    posters.emplace_back([&, poster] {
      httplib::Client clients[] = {httplib::Client("127.0.0.1", ports[0]), httplib::Client("127.0.0.1", ports[1])};
      for (auto& c : clients) c.set_read_timeout(15, 0);
      // The time is looked at only between batches. A batch once begun is sent until it is stored,
      // so the run can last longer than asked.
      for (int batch = 0; Clock::now() - start < run; ++batch) {
        const std::string body = Batch(poster, batch);
        for (int attempt = 0;; ++attempt) {
          // Batch 4 goes to ports[0] first and to ports[1] on its second attempt, so a retry
          // changes server when the ports differ.
          const httplib::Result result = clients[(batch + attempt) % 2].Post("/events", body, "application/x-ndjson");
          if (result && result->status == 200) break;
          // Counts a missing answer as well as a status other than 200.
          ++refusals;
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        std::lock_guard lock(acknowledgedMutex);
        for (int line = 0; line < kBatch; ++line) posted.acknowledged.insert(EventId(poster, batch, line));
      }
    });
  }
  for (std::thread& t : posters) t.join();
  posted.refusals = refusals.load();
  posted.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return posted;
}

TEST(EventsAtScale, TwoServersOneClickHouseRestartedUnderLoadEveryAcknowledgedEventOnce) {
  const char* clickhouse = std::getenv("KINDLING_CLICKHOUSE");
  const char* backends = std::getenv("KINDLING_BACKENDS");
  if (!clickhouse || !*clickhouse || !backends || !*backends) {
    GTEST_SKIP() << "needs KINDLING_CLICKHOUSE and KINDLING_BACKENDS (scripts/backends.sh start DIR)";
  }
  const std::string base = clickhouse;
  const std::string table = "kindling_scale.events_" + std::to_string(std::time(nullptr));
  // Keeps what follows the scheme in base, and puts the clickhouse scheme before it and the table
  // after it.
  const std::string address = "clickhouse://" + base.substr(base.find("://") + 3) + "/" + table;
  testing::TempDir dirA, dirB;
  // Port 0 asks the system for a free port, which Port() gives after Start. Each server has its
  // own folder, but both are given the same table.
  CollectorServer a({"127.0.0.1", 0, dirA.Path(), 1 << 20, {}, address});
  CollectorServer b({"127.0.0.1", 0, dirB.Path(), 1 << 20, {}, address});
  a.Start();
  b.Start();

  const Clock::time_point start = Clock::now();
  // Stops ClickHouse from a second thread, as this one is busy inside PostFor.
  std::thread pause([&] {
    std::this_thread::sleep_until(start + kPauseAt);
    const std::string command = "scripts/backends.sh pause-events '" + std::string(backends) + "' " + std::to_string(kPauseSeconds);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  });
  const Posted posted = PostFor({a.Port(), b.Port()}, kRun);
  pause.join();
  const std::set<std::string>& acknowledged = posted.acknowledged;

  httplib::Client reader(base);
  // FINAL makes ClickHouse merge rows while reading, so copies its table engine counts as the same
  // row come back once.
  const httplib::Result stored = reader.Post("/", "SELECT event_id FROM " + table + " FINAL FORMAT TabSeparated", "text/plain");
  ASSERT_TRUE(stored && stored->status == 200) << (stored ? stored->body : "no answer");
  // A multiset keeps repeated ids, so an event stored twice makes rows larger than acknowledged,
  // where a set would hide it.
  std::multiset<std::string> rows;
  for (std::size_t at = 0; at < stored->body.size();) {
    const std::size_t end = stored->body.find('\n', at);
    rows.insert(stored->body.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_GT(posted.refusals, 0) << "ClickHouse's stop refused no batch: the test did not test the restart";
  EXPECT_EQ(rows.size(), acknowledged.size());
  // Both containers are sorted, so walking them side by side compares their contents.
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), acknowledged.begin(), acknowledged.end()))
      << "the stored events are not the acknowledged ones, each once";
  std::printf("events at scale, ClickHouse behind 2 servers, stopped %d s: %.0f events/s (%zu events, %ld batches sent again)\n",
              kPauseSeconds, posted.EventsPerSecond(), acknowledged.size(), posted.refusals);
  reader.Post("/", "DROP TABLE " + table, "text/plain");

  // The embedded default beside it, for the same posters: one server on its SQLite file.
  testing::TempDir dirSqlite;
  CollectorServer sqlite({"127.0.0.1", 0, dirSqlite.Path()});
  sqlite.Start();
  // Both ports are the same server, so a retry would go back to it.
  const Posted alone = PostFor({sqlite.Port(), sqlite.Port()}, std::chrono::seconds(5));
  EXPECT_EQ(alone.refusals, 0);
  std::printf("events at scale, SQLite behind 1 server: %.0f events/s (%zu events)\n", alone.EventsPerSecond(), alone.acknowledged.size());
}

}  // namespace
}  // namespace kindling
