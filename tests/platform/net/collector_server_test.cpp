#include "platform/net/collector_server.hpp"

#include <httplib.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../temp_dir.hpp"
#include "platform/net/server_clock.hpp"

namespace kindling {
namespace {

using Row = std::vector<std::string>;

std::vector<Row> StoredEvents(const std::filesystem::path& dir) {
  sqlite3* db = nullptr;
  sqlite3_open((dir / "events.sqlite").string().c_str(), &db);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT time, name, parameter, value FROM events ORDER BY id", -1, &query, nullptr);
  std::vector<Row> rows;
  while (sqlite3_step(query) == SQLITE_ROW) {
    Row row;
    for (int i = 0; i < 4; ++i) row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, i)));
    rows.push_back(row);
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return rows;
}

class CollectorServerTest : public ::testing::Test {
 protected:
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
  const std::string ab = R"({"ABTests": {"A": {"panel_size": 1}}} not checked here)";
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
  EXPECT_EQ(client.Get("/events.sqlite")->status, 404);

  auto preflight = client.Options("/events");
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
}

TEST_F(CollectorServerTest, StoresAWholeBatchInOneGoWithTheTextsAsSent) {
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
  for (const std::string& bad : {std::string("not json"), std::string("[1]"),
                                std::string(R"({"time": "yesterday", "name": "a", "parameter": "", "value": ""})"),
                                std::string(R"({"time": "2026-05-01T14:03:07.1234567Z", "parameter": "", "value": ""})"),
                                std::string(R"({"time": "2026-05-01T14:03:07.1234567Z", "name": "", "parameter": "", "value": ""})"),
                                std::string(R"({"time": "2026-05-01T14:03:07.1234567Z", "name": "a", "parameter": 3, "value": ""})")}) {
    auto refused = Post(good + "\n" + bad + "\n");
    ASSERT_TRUE(refused) << bad;
    EXPECT_EQ(refused->status, 400) << bad;
    EXPECT_NE(refused->body.find("line 2"), std::string::npos) << refused->body;
  }
  EXPECT_EQ(Post(good, "text/plain")->status, 415);
  EXPECT_EQ(Post(std::string(5000, ' '))->status, 413);
  EXPECT_TRUE(StoredEvents(dir.Path()).empty());
}

}  // namespace
}  // namespace kindling
