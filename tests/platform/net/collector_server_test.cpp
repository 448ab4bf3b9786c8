/*
 * Drives a CollectorServer over real loopback sockets and checks what it serves, what it stores
 * and whom it cuts off. Batches go to /events, through httplib where an ordinary client will do
 * and through RawConnection where the exact bytes or their timing matter. What was stored is then
 * read straight from events.sqlite, not asked of the server, so an answer and its effect are
 * checked apart. Each test has its own folder and server; one fixture sets a small body limit, the
 * other adds short deadlines and a low connection cap.
 */
#include "platform/net/collector_server.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../temp_dir.hpp"
#include "raw_connection.hpp"
#include "platform/net/server_clock.hpp"

namespace kindling {
namespace {

using testing::RawConnection;

using Row = std::vector<std::string>;

// Reads the file through a second connection while the server may still have it open. Ordering by
// id gives the order of storing, which the expected rows rely on. A file or table that cannot be
// read gives an empty list too.
std::vector<Row> StoredEvents(const std::filesystem::path& dir) {
  sqlite3* db = nullptr;
  sqlite3_open((dir / "events.sqlite").string().c_str(), &db);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT time, name, parameter, value FROM events ORDER BY id", -1, &query, nullptr);
  std::vector<Row> rows;
  while (sqlite3_step(query) == SQLITE_ROW) {
    Row row;
    // Building a string needs a non-null pointer, so this relies on all four columns holding text;
    // an event sent without parameter or value is stored with empty ones. The copy is needed
    // because SQLite's pointer lasts only until the next step.
    for (int i = 0; i < 4; ++i) row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, i)));
    rows.push_back(row);
  }
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(query);
  sqlite3_close(db);
  return rows;
}

// The members' order matters: the server is built from the folder's path and the client from the
// server's port. They are destroyed in reverse, so the server is gone before its folder.
class CollectorServerTest : public ::testing::Test {
 protected:
  // 4096 is the largest body taken, in bytes. The port is already known before Start(), since the
  // client is built with it first.
  CollectorServerTest() : server({"127.0.0.1", 0, dir.Path(), 4096}), client("127.0.0.1", server.Port()) { server.Start(); }
  httplib::Result Post(const std::string& body, const char* type = "application/x-ndjson") {
    return client.Post("/events", body, type);
  }
  testing::TempDir dir;
  CollectorServer server;
  httplib::Client client;
};

TEST_F(CollectorServerTest, ServesTheFolderFilesAsTheyAreToAnyOrigin) {
  auto absent = client.Get("/ab.json");
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->status, 404);
  // The words after the closing brace make this invalid JSON, so it comes back whole only if the
  // server passes the file on without parsing it.
  const std::string ab = R"({"ABTests": {"A": {"panel_size": 1}}} not checked here)";
  // Written while the server runs, after the same path gave 404, so files have to be looked up at
  // each request.
  std::ofstream(dir.File("ab.json")) << ab;
  std::ofstream(dir.File("remote.json")) << R"({"vip_time_stay": "4"})";
  auto served = client.Get("/ab.json");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);
  EXPECT_EQ(served->body, ab);
  EXPECT_EQ(served->get_header_value("Access-Control-Allow-Origin"), "*");
  // The game reads its clock from the Date, in the browser too.
  EXPECT_TRUE(ParseHttpDate(served->get_header_value("Date")).has_value()) << served->get_header_value("Date");
  EXPECT_EQ(served->get_header_value("Access-Control-Expose-Headers"), "Date");
  EXPECT_EQ(client.Get("/remote.json")->body, R"({"vip_time_stay": "4"})");
  // The event store lies in the served folder but must not be downloadable.
  EXPECT_EQ(client.Get("/events.sqlite")->status, 404);

  // A browser sends this before a cross-origin POST of application/x-ndjson, and without these
  // permissions it never sends the POST itself.
  auto preflight = client.Options("/events");
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Content-Type"), std::string::npos);
}

TEST_F(CollectorServerTest, StoresAWholeBatchInOneGoWithTheTextsAsSent) {
  // Mixes a CRLF ending, a blank line and an LF ending. The blank line is skipped, not refused, so
  // 2 events are stored.
  const std::string batch =
      "{\"time\": \"2026-05-01T14:03:07.1234567+02:00\", \"name\": \"level_start\", \"parameter\": \"level\", \"value\": \"3\"}\r\n"
      "\n"
      "{\"time\": \"2026-05-01T14:03:08.0000000Z\", \"name\": \"x'); DROP TABLE events; --\", \"parameter\": \"\", \"value\": \"\"}\n";
  auto stored = Post(batch);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 200);
  EXPECT_EQ(nlohmann::json::parse(stored->body)["stored"], 2);
  EXPECT_EQ(stored->get_header_value("Access-Control-Allow-Origin"), "*");
  const std::vector<Row> expected = {{"2026-05-01T14:03:07.1234567+02:00", "level_start", "level", "3"},
                                     {"2026-05-01T14:03:08.0000000Z", "x'); DROP TABLE events; --", "", ""}};
  EXPECT_EQ(StoredEvents(dir.Path()), expected);
}

TEST_F(CollectorServerTest, RefusesABatchWithAnyBadLineAndStoresNoneOfIt) {
  const std::string good = R"({"time": "2026-05-01T14:03:07.1234567Z", "name": "ok", "parameter": "", "value": ""})";
  // In order: not JSON, JSON but no object, a time that is none, no name, an empty name, a
  // parameter that is not text, and an id of 65 characters.
  for (const std::string& bad : {std::string("not json"), std::string("[1]"),
                                std::string(R"({"time": "yesterday", "name": "a", "parameter": "", "value": ""})"),
                                std::string(R"({"time": "2026-05-01T14:03:07.1234567Z", "parameter": "", "value": ""})"),
                                std::string(R"({"time": "2026-05-01T14:03:07.1234567Z", "name": "", "parameter": "", "value": ""})"),
                                std::string(R"({"time": "2026-05-01T14:03:07.1234567Z", "name": "a", "parameter": 3, "value": ""})"),
                                R"({"id": ")" + std::string(65, 'a') + R"(", "time": "2026-05-01T14:03:07.1234567Z", "name": "a"})"}) {
    auto refused = Post(good + "\n" + bad + "\n");
    ASSERT_TRUE(refused) << bad;
    EXPECT_EQ(refused->status, 400) << bad;
    EXPECT_NE(refused->body.find("line 2"), std::string::npos) << refused->body;
  }
  // The body is good here; the content type alone gets it refused.
  EXPECT_EQ(Post(good, "text/plain")->status, 415);
  // 5000 bytes against a limit of 4096.
  EXPECT_EQ(Post(std::string(5000, ' '))->status, 413);
  EXPECT_TRUE(StoredEvents(dir.Path()).empty());
}

TEST_F(CollectorServerTest, AnEventSentAgainAfterALostAnswerIsStoredOnce) {
  const std::string batch =
      R"({"id": "0123456789abcdef0123456789abcdef", "time": "2026-05-01T14:03:07.1234567Z", "name": "a"})" "\n"
      R"({"id": "fedcba9876543210fedcba9876543210", "time": "2026-05-01T14:03:08.1234567Z", "name": "b"})" "\n";
  ASSERT_EQ(Post(batch)->status, 200);
  // The game's next try after a timeout: the same events and one new one.
  auto again = Post(batch + R"({"id": "00000000000000000000000000000001", "time": "2026-05-01T14:03:09.1234567Z", "name": "c"})");
  ASSERT_TRUE(again);
  // Repeated events are no error: a refusal here would keep a sender that missed the first answer
  // from ever getting rid of its batch.
  EXPECT_EQ(again->status, 200);
  // Three rows out of five events sent: the two repeats add nothing, and the new one after them is
  // still stored.
  const std::vector<Row> expected = {{"2026-05-01T14:03:07.1234567Z", "a", "", ""},
                                     {"2026-05-01T14:03:08.1234567Z", "b", "", ""},
                                     {"2026-05-01T14:03:09.1234567Z", "c", "", ""}};
  EXPECT_EQ(StoredEvents(dir.Path()), expected);
}

TEST(CollectorEventsFile, AFileFromBeforeEventIdsKeepsItsRowsAndTakesIdsFromNowOn) {
  testing::TempDir dir;
  sqlite3* db = nullptr;
  sqlite3_open((dir.Path() / "events.sqlite").string().c_str(), &db);
  // Here id is only the row's number, and there is no column for the id an event brings. The
  // server has to make room for it when it opens the file, keeping the old row.
  sqlite3_exec(db,
               "CREATE TABLE events (id INTEGER PRIMARY KEY, time TEXT NOT NULL, name TEXT NOT NULL, parameter TEXT NOT NULL,"
               " value TEXT NOT NULL, received TEXT NOT NULL);"
               "INSERT INTO events (time, name, parameter, value, received) VALUES ('2026-01-01T00:00:00.0000000Z', 'old', '', '', '');",
               nullptr, nullptr, nullptr);
  // Closed before the server starts, so the server finds a finished file as it would after an
  // upgrade.
  sqlite3_close(db);
  CollectorServer server({"127.0.0.1", 0, dir.Path()});
  server.Start();
  httplib::Client client("127.0.0.1", server.Port());
  const std::string line = R"({"id": "0123456789abcdef0123456789abcdef", "time": "2026-05-01T14:03:07.1234567Z", "name": "new"})";
  EXPECT_EQ(client.Post("/events", line, "application/x-ndjson")->status, 200);
  // Sent twice to see that repeats are recognised in the converted file too, not just that new
  // events go in.
  EXPECT_EQ(client.Post("/events", line, "application/x-ndjson")->status, 200);
  const std::vector<Row> expected = {{"2026-01-01T00:00:00.0000000Z", "old", "", ""}, {"2026-05-01T14:03:07.1234567Z", "new", "", ""}};
  EXPECT_EQ(StoredEvents(dir.Path()), expected);
}

// Gives whole lines only, so at least the bytes asked for and up to one line more: a line is 85
// bytes, so 1000 gives 12 lines and 1020 bytes, and 1 gives a single line. The events carry no id,
// so posting the same lines again stores them again.
std::string EventLines(std::size_t bytes) {
  std::string lines;
  while (lines.size() < bytes) lines += R"({"time": "2026-05-01T14:03:07.1234567Z", "name": "ok", "parameter": "", "value": ""})" "\n";
  return lines;
}

TEST_F(CollectorServerTest, AChunkedBatchOverTheLimitIsRefusedAndNoneOfItStored) {
  const std::string batch = EventLines(10'000);
  // A body from a provider without a length is sent chunked. There is no Content-Length to judge
  // by, so the server has to count the bytes as they come.
  auto refused = client.Post(
      "/events",
      [&](std::size_t offset, httplib::DataSink& sink) {
        // offset is how much has gone out so far. The 10030 bytes go in ten pieces of 1000 and one
        // of 30, and then done() ends the body.
        if (offset < batch.size()) {
          sink.write(batch.data() + offset, std::min<std::size_t>(1000, batch.size() - offset));
        } else {
          sink.done();
        }
        return true;
      },
      "application/x-ndjson");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413);
  // A page from another origin can read the refusal only if this header is on it too.
  EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_TRUE(StoredEvents(dir.Path()).empty());
  // The same batch in one piece is refused the same way, and a small one still goes in.
  EXPECT_EQ(Post(batch)->status, 413);
  EXPECT_EQ(Post(EventLines(1))->status, 200);
}

TEST_F(CollectorServerTest, AnEndlessChunkedBodyIsCutOffSoonAfterTheLimit) {
  RawConnection hostile(server.Port());
  ASSERT_TRUE(hostile.connected);
  ASSERT_TRUE(hostile.Send("POST /events HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-ndjson\r\n"
                           "Transfer-Encoding: chunked\r\n\r\n"));
  // 400 is the chunk's size in hex, 1024 bytes. They are all newlines, so there is no bad line to
  // refuse and only the size can end the request.
  const std::string chunk = "400\r\n" + std::string(1024, '\n') + "\r\n";
  // 64 MiB, far more than the 4096 bytes allowed. The loop ends early once a send fails because
  // the server has closed the connection.
  constexpr std::size_t kOffered = 64 << 20;
  std::size_t sent = 0;
  while (sent < kOffered && hostile.Send(chunk)) sent += chunk.size();
  // What the sockets buffer between us, not the whole body.
  EXPECT_LT(sent, kOffered / 2);
}

TEST_F(CollectorServerTest, BatchesPostedAtOnceAreAllStored) {
  constexpr int kPosters = 6, kBatchesEach = 5;
  const std::string batch = EventLines(1000);
  const int lines = static_cast<int>(std::count(batch.begin(), batch.end(), '\n'));
  std::vector<std::thread> posters;
  // Each thread adds only to its own element, so no lock is needed; the counts are read after the
  // joins.
  std::vector<int> stored(kPosters, 0);
  for (int p = 0; p < kPosters; ++p) {
    // p is copied because the loop goes on changing it while the threads run.
    posters.emplace_back([&, p] {
      httplib::Client poster("127.0.0.1", server.Port());
      for (int b = 0; b < kBatchesEach; ++b) {
        auto res = poster.Post("/events", batch, "application/x-ndjson");
        if (res && res->status == 200) stored[p] += nlohmann::json::parse(res->body)["stored"].get<int>();
      }
    });
  }
  for (std::thread& poster : posters) poster.join();
  for (int count : stored) EXPECT_EQ(count, lines * kBatchesEach);
  // 12 lines a batch, 6 posters and 5 batches each make 360 rows; fewer would mean a batch was
  // answered with 200 but lost.
  EXPECT_EQ(StoredEvents(dir.Path()).size(), static_cast<std::size_t>(lines * kPosters * kBatchesEach));
}

TEST_F(CollectorServerTest, AClientThatAsksBeforeSendingItsBodyIsLetIn) {
  RawConnection polite(server.Port());
  const std::string batch = EventLines(1);
  ASSERT_TRUE(polite.Send("POST /events HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-ndjson\r\nExpect: 100-continue\r\n"
                          "Content-Length: " + std::to_string(batch.size()) + "\r\n\r\n"));
  // rfind with position 0 matches only at the start. The go-ahead has to arrive before the body is
  // sent, or a client that waits for it would wait on.
  EXPECT_EQ(polite.Receive().rfind("HTTP/1.1 100 Continue\r\n", 0), 0u);
  ASSERT_TRUE(polite.Send(batch));
  EXPECT_EQ(polite.Receive().rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_EQ(StoredEvents(dir.Path()).size(), 1u);
}

// Short deadlines so slow clients show in a few seconds.
class CollectorServerLimitsTest : public ::testing::Test {
 protected:
  // Static, so the constructor can use it while building the server and a test can read the cap
  // from it.
  static ConnectionLimits Limits() {
    ConnectionLimits limits;
    limits.headerDeadline = std::chrono::milliseconds(1000);
    limits.bodyDeadline = std::chrono::milliseconds(1000);
    limits.maxConnections = 40;
    return limits;
  }
  CollectorServerLimitsTest() : server({"127.0.0.1", 0, dir.Path(), 4096, Limits()}) { server.Start(); }
  // 404 is the good answer here, as these tests put no ab.json in the folder. The 2 s timeout
  // turns a server that is held up into a false instead of a long wait.
  bool Answers() {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(2, 0);
    auto res = client.Get("/ab.json");
    return res && res->status == 404;
  }
  testing::TempDir dir;
  CollectorServer server;
};

TEST_F(CollectorServerLimitsTest, SlowClientsHoldNoOneUpAndAreCutOffAtTheHeaderDeadline) {
  std::vector<std::unique_ptr<RawConnection>> slow;
  // 32 stays under the cap of 40, so there is room for the client in Answers() and only slowness
  // is put to the test.
  for (int i = 0; i < 32; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.Port()));
    ASSERT_TRUE(slow.back()->connected);
    ASSERT_TRUE(slow.back()->Send("GET /ab.json HTTP/1.1\r\n"));
  }
  EXPECT_TRUE(Answers());
  // One header line each every 200 ms never ends the headers; past the deadline they are closed.
  for (int round = 0; round < 10; ++round) {
    // The result of Send is ignored because the later rounds write to connections already closed.
    // The rounds take 2 s, twice the header deadline, with no pause longer than 200 ms, so a
    // deadline that started anew with each line would never strike.
    for (auto& client : slow) client->Send("X-Slow: " + std::to_string(round) + "\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_TRUE(Answers());
  for (auto& client : slow) EXPECT_TRUE(client->EndedByServer(std::chrono::milliseconds(500)));
}

TEST_F(CollectorServerLimitsTest, ABodyThatStopsComingIsCutOffAtTheBodyDeadline) {
  RawConnection stalled(server.Port());
  // Promises 100 bytes and sends 7, so the headers are complete and only the body deadline
  // applies.
  ASSERT_TRUE(stalled.Send("POST /events HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-ndjson\r\n"
                           "Content-Length: 100\r\n\r\n{\"time\""));
  EXPECT_TRUE(stalled.EndedByServer(std::chrono::milliseconds(2500)));
  EXPECT_TRUE(StoredEvents(dir.Path()).empty());
}

TEST_F(CollectorServerLimitsTest, ConnectionsOverTheCapAreClosedAsTheyArrive) {
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < Limits().maxConnections; ++i) idle.push_back(std::make_unique<RawConnection>(server.Port()));
  RawConnection over(server.Port());
  // The wait is shorter than the 1 s header deadline, so a close seen within it comes from the
  // cap.
  EXPECT_TRUE(over.EndedByServer(std::chrono::milliseconds(500)));
  idle.clear();
  // The places free again as the server sees the closes.
  bool answered = false;
  // A try made before the server has noticed the closes is itself over the cap and fails, so it is
  // repeated up to 20 times, 50 ms apart.
  for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
    answered = Answers();
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace kindling
