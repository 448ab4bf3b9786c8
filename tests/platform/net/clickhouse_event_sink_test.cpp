/*
 * Checks which event store addresses are accepted, and that events posted to a CollectorServer
 * over HTTP end up counted in the store its address names. Each server runs on loopback with a
 * fresh folder, and the outcome is read back through a day report or, for ClickHouse, with SQL
 * sent to its HTTP port. SQLite and ClickHouse are held to the same expected numbers for the same
 * day of play. The part that needs a running ClickHouse is skipped unless KINDLING_CLICKHOUSE is
 * set.
 */
#include "platform/net/clickhouse_event_sink.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "../temp_dir.hpp"
#include "platform/net/collector_server.hpp"
#include "platform/net/event_sink.hpp"

namespace kindling {
namespace {

TEST(EventSinkAddress, ReadsOnlyTheFormsItKnowsAndPlainNamesForTheTable) {
  testing::TempDir dir;
  // With no address the events go to events.sqlite in the given folder; an explicit address
  // overrides that default.
  EXPECT_EQ(OpenEventSink("", dir.Path())->Describe(), (dir.Path() / "events.sqlite").string());
  EXPECT_EQ(OpenEventSink("sqlite:" + (dir.Path() / "other.sqlite").string(), dir.Path())->Describe(),
            (dir.Path() / "other.sqlite").string());
  EXPECT_EQ(OpenEventSink("clickhouse://127.0.0.1:8123/kindling.events", dir.Path())->Describe(),
            "clickhouse://127.0.0.1:8123/kindling.events");
  // In order: an unknown scheme, an empty path, no port, port 0, no table, text after the table
  // name, a table name starting with a digit, and no host.
  for (const char* bad : {"postgres://x", "sqlite:", "clickhouse://127.0.0.1/kindling.events", "clickhouse://127.0.0.1:0/a.b",
                          "clickhouse://127.0.0.1:8123/kindling", "clickhouse://127.0.0.1:8123/kindling.events;DROP",
                          "clickhouse://127.0.0.1:8123/kindling.1events", "clickhouse://:8123/a.b"}) {
    EXPECT_THROW(OpenEventSink(bad, dir.Path()), std::invalid_argument) << bad;
  }
}

// The first event has an id and the second has none, so only the first can be recognised when sent
// again. The second also lacks parameter and value, and its name holds a quote and SQL, which
// would break an insert that pasted texts into the statement.
const std::string kBatch =
    R"({"id": "0123456789abcdef0123456789abcdef", "time": "2026-05-01T14:03:07.1234567+02:00", "name": "level_start", "parameter": "level", "value": "3"})"
    "\n"
    R"({"time": "2026-05-01T14:03:08.0000000Z", "name": "x'); DROP TABLE events; --"})"
    "\n";

// Two players on 2026-05-01 (UTC): one finished pictures 1 and 2 over two sessions, the other
// picture 1; one of the first player's events was sent twice; one event belongs to the day
// before by its offset.
const std::string kDayOfPlay =
    R"({"id": "a1", "install": "p1", "session": "s1", "time": "2026-05-01T10:00:00.0000000Z", "name": "app_launch"})" "\n"
    R"({"id": "a2", "install": "p1", "session": "s1", "time": "2026-05-01T10:05:00.0000000Z", "name": "level_completed", "parameter": "placement", "value": "1"})" "\n"
    R"({"id": "a2", "install": "p1", "session": "s1", "time": "2026-05-01T10:05:00.0000000Z", "name": "level_completed", "parameter": "placement", "value": "1"})" "\n"
    R"({"id": "a3", "install": "p1", "session": "s2", "time": "2026-05-01T20:00:00.0000000+02:00", "name": "level_completed", "parameter": "placement", "value": "2"})" "\n"
    R"({"id": "b1", "install": "p2", "session": "s3", "time": "2026-05-01T23:30:00.0000000-01:00", "name": "app_launch"})" "\n"
    R"({"id": "b2", "install": "p2", "session": "s4", "time": "2026-05-01T12:00:00.0000000Z", "name": "level_completed", "parameter": "placement", "value": "1"})" "\n";

// Four events count: a1, a2 once, a3 (20:00 at +02:00 is 18:00 UTC) and b2. b1, at 23:30 -01:00,
// is 00:30 UTC on 2 May, so its session s3 drops out and s1, s2 and s4 remain. The names come with
// the highest count first. finishedLevel[0] is picture 1, finished by both players.
void ExpectTheDayOfPlay(const DayReport& report) {
  const std::vector<std::pair<std::string, long long>> counts = {{"level_completed", 3}, {"app_launch", 1}};
  EXPECT_EQ(report.countsByName, counts);
  EXPECT_EQ(report.events, 4);
  EXPECT_EQ(report.players, 2);
  EXPECT_EQ(report.sessions, 3);
  EXPECT_EQ(report.finishedLevel[0], 2);
  EXPECT_EQ(report.finishedLevel[1], 1);
  EXPECT_EQ(report.finishedLevel[2], 0);
}

TEST(EventsReport, CountsTheUtcDaysEventsOncePlayersSessionsAndTheFirstPictures) {
  testing::TempDir dir;
  // Port 0 lets the system pick a free port, which Port() then tells.
  CollectorServer server({"127.0.0.1", 0, dir.Path()});
  server.Start();
  httplib::Client client("127.0.0.1", server.Port());
  ASSERT_EQ(client.Post("/events", kDayOfPlay, "application/x-ndjson")->status, 200);
  // Opens the file the server has just written through a sink of its own, while the server is
  // still running.
  const std::unique_ptr<EventSink> events = OpenEventSink("sqlite:" + (dir.Path() / "events.sqlite").string(), {});
  ExpectTheDayOfPlay(events->Report("2026-05-01"));
  EXPECT_EQ(events->Report("2026-05-02").countsByName.size(), 1u);  // 23:30 at -01:00
  // Month and day need both digits.
  EXPECT_THROW(events->Report("2026-5-1"), std::invalid_argument);
  // The last line has ten places whatever was played, so pictures nobody finished show as 0.
  EXPECT_EQ(FormatDayReport("2026-05-01", events->Report("2026-05-01")),
            "events on 2026-05-01 (UTC): 4 from 2 players in 3 sessions\n  3\tlevel_completed\n  1\tapp_launch\n"
            "players who finished picture 1..10: 2 1 0 0 0 0 0 0 0 0\n");
}

TEST(ClickHouseEvents, WhileClickHouseIsOutOfReachABatchIsAnswered503AndNotAcknowledged) {
  testing::TempDir dir;
  // Port 1: nothing listens there.
  CollectorServer server({"127.0.0.1", 0, dir.Path(), 1 << 20, {}, "clickhouse://127.0.0.1:1/k.events"});
  // Starting does not depend on the store being reachable; the failure shows only when a batch is
  // posted.
  server.Start();
  httplib::Client client("127.0.0.1", server.Port());
  const httplib::Result answer = client.Post("/events", kBatch, "application/x-ndjson");
  // The result is empty when no HTTP answer came at all, so this has to hold before it is
  // dereferenced.
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 503);
  EXPECT_EQ(answer->get_header_value("Retry-After"), "5");
}

// Against a running ClickHouse: KINDLING_CLICKHOUSE=http://HOST:PORT (scripts/backends.sh starts one;
// the test command runs this with it).
TEST(ClickHouseEvents, ABatchSentTwiceCountsOnceAndKeepsTheGamesTextsAndAnInstant) {
  const char* address = std::getenv("KINDLING_CLICKHOUSE");
  if (!address || !*address) GTEST_SKIP() << "no ClickHouse (set KINDLING_CLICKHOUSE=http://HOST:PORT)";
  const std::string base = address;
  const std::string hostPort = base.substr(base.find("://") + 3);
  const std::string table = "t" + std::to_string(std::rand() % 1000000);
  testing::TempDir dir;
  CollectorServer server({"127.0.0.1", 0, dir.Path(), 1 << 20, {}, "clickhouse://" + hostPort + "/kindling_test." + table});
  server.Start();
  httplib::Client client("127.0.0.1", server.Port());
  ASSERT_EQ(client.Post("/events", kBatch, "application/x-ndjson")->status, 200);
  // The game's resend after a lost answer: its event has the same id; the id-less one is new.
  ASSERT_EQ(client.Post("/events", kBatch, "application/x-ndjson")->status, 200);

  httplib::Client clickhouse(base);
  // A failed query gives its error as text instead of rows, so the comparison that used it fails
  // and prints the reason.
  auto query = [&](const std::string& sql) {
    const httplib::Result result = clickhouse.Post("/", sql, "text/plain");
    return result && result->status == 200 ? result->body : "error: " + (result ? result->body : std::string("no answer"));
  };
  // FINAL merges repeated rows while reading, so the count does not depend on whether ClickHouse
  // has merged them in the background yet.
  EXPECT_EQ(query("SELECT count() FROM kindling_test." + table + " FINAL WHERE name = 'level_start'"), "1\n");
  // One level_start, and the event without an id twice.
  EXPECT_EQ(query("SELECT count() FROM kindling_test." + table + " FINAL"), "3\n");
  // The time text stays as it was sent, offset included, while the instant is in UTC: 14:03:07 at
  // +02:00 is 12:03:07.
  EXPECT_EQ(query("SELECT time, toString(at), parameter, value FROM kindling_test." + table + " FINAL WHERE name = 'level_start'"),
            "2026-05-01T14:03:07.1234567+02:00\t2026-05-01 12:03:07\tlevel\t3\n");
  query("DROP TABLE kindling_test." + table);

  // The designers' report reads the same from ClickHouse as from SQLite.
  const std::string day = table + "_day";
  // Needs a table of its own: the batch above falls on the same UTC day and would add to the
  // counts.
  CollectorServer dayServer({"127.0.0.1", 0, dir.Path(), 1 << 20, {}, "clickhouse://" + hostPort + "/kindling_test." + day});
  dayServer.Start();
  ASSERT_EQ(httplib::Client("127.0.0.1", dayServer.Port()).Post("/events", kDayOfPlay, "application/x-ndjson")->status, 200);
  ExpectTheDayOfPlay(OpenEventSink("clickhouse://" + hostPort + "/kindling_test." + day, {})->Report("2026-05-01"));
  query("DROP TABLE kindling_test." + day);
}

}  // namespace
}  // namespace kindling
