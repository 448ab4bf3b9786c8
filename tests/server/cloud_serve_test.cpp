#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../apps/serve_process.hpp"
#include "../platform/temp_dir.hpp"
#include "cloud_test_helpers.hpp"
#include "test_saves.hpp"

namespace kindling {
namespace {

// The first line of the answer to a PUT whose headers announce `length` bytes and that sends
// none of them: a limit the server holds for the path answers at once, before any body.
std::string AnswerToAnnouncedBody(const std::string& url, std::size_t length) {
  const int port = std::stoi(url.substr(url.rfind(':') + 1));
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const timeval wait{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string head = "PUT /cloud/save HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(length) + "\r\n\r\n";
    if (send(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size())) {
      char buffer[256];
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got > 0) answer.assign(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  return answer;
}

nlohmann::json Json(const httplib::Result& result) { return nlohmann::json::parse(result->body); }

TEST(CloudServe, TwoDevicesShareASaveThroughTheServeCommand) {
  testing::TempDir data;
  ServeProcess serve(data.Path().string());
  ASSERT_FALSE(serve.Url().empty()) << serve.firstLine;
  httplib::Client first(serve.Url()), second(serve.Url());

  // The browser game on another origin may send what the cloud calls need.
  const httplib::Result preflight = first.Options("/cloud/save");
  ASSERT_TRUE(preflight);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("PUT"), std::string::npos);

  const httplib::Result made = first.Post("/cloud/accounts", "", "application/json");
  ASSERT_TRUE(made);
  ASSERT_EQ(made->status, 201);
  first.set_bearer_token_auth(Json(made)["account"].get<std::string>() + "." + Json(made)["secret"].get<std::string>());
  const std::string code = testing::GoodSaveCode(5);
  const httplib::Result put = first.Put("/cloud/save", nlohmann::json{{"baseVersion", 0}, {"save", code}}.dump(), "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200) << put->body;

  // Refused as it passes the cloud's limit, long before the server's own.
  const std::string huge = nlohmann::json{{"baseVersion", 1}, {"save", std::string(300 * 1024, 'K')}}.dump();
  const httplib::Result oversized = first.Put(
      "/cloud/save",
      [&](std::size_t offset, httplib::DataSink& sink) {
        if (offset < huge.size()) {
          sink.write(huge.data() + offset, std::min<std::size_t>(16 * 1024, huge.size() - offset));
        } else {
          sink.done();
        }
        return true;
      },
      "application/json");
  ASSERT_TRUE(oversized);
  EXPECT_EQ(oversized->status, 413);
  EXPECT_EQ(AnswerToAnnouncedBody(serve.Url(), 300 * 1024).substr(0, 12), "HTTP/1.1 413");

  const httplib::Result link = first.Post("/cloud/link", "", "application/json");
  ASSERT_TRUE(link);
  ASSERT_EQ(link->status, 201);
  const httplib::Result joined = second.Post("/cloud/join", nlohmann::json{{"code", Json(link)["code"]}}.dump(), "application/json");
  ASSERT_TRUE(joined);
  ASSERT_EQ(joined->status, 201) << joined->body;
  second.set_bearer_token_auth(Json(joined)["account"].get<std::string>() + "." + Json(joined)["secret"].get<std::string>());
  const httplib::Result got = second.Get("/cloud/save");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(Json(got)["version"], 1);
  EXPECT_EQ(Json(got)["save"], code);
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "saves.sqlite"));
}

// Servers sharing one database keep nothing of their own: a device may reach either.
TEST(PostgresCloudSaves, TwoServersOnOneDatabaseAnswerForOneAnother) {
  const std::unique_ptr<testing::TestSaves> saves = testing::MakeTestSaves("postgres");
  if (!saves) GTEST_SKIP() << testing::kNoPostgres;
  testing::TempDir dataOne, dataTwo;
  ServeProcess one(dataOne.Path().string(), "", {"--saves", saves->Address()});
  ServeProcess two(dataTwo.Path().string(), "", {"--saves", saves->Address()});
  ASSERT_FALSE(one.Url().empty() || two.Url().empty()) << one.firstLine << two.firstLine;
  EXPECT_NE(one.firstLine.find("saves in postgresql://"), std::string::npos) << one.firstLine;
  httplib::Client first(one.Url()), second(two.Url());

  const httplib::Result made = first.Post("/cloud/accounts", "", "application/json");
  ASSERT_TRUE(made);
  ASSERT_EQ(made->status, 201);
  first.set_bearer_token_auth(Json(made)["account"].get<std::string>() + "." + Json(made)["secret"].get<std::string>());
  const auto upload = [](httplib::Client& client, int base, int level) {
    return client.Put("/cloud/save", nlohmann::json{{"baseVersion", base}, {"save", testing::GoodSaveCode(level)}}.dump(),
                      "application/json");
  };
  ASSERT_EQ(upload(first, 0, 3)->status, 200);
  const httplib::Result link = first.Post("/cloud/link", "", "application/json");
  ASSERT_EQ(link->status, 201);
  // The code made on one server lets the device in on the other.
  const httplib::Result joined = second.Post("/cloud/join", nlohmann::json{{"code", Json(link)["code"]}}.dump(), "application/json");
  ASSERT_EQ(joined->status, 201) << joined->body;
  second.set_bearer_token_auth(Json(joined)["account"].get<std::string>() + "." + Json(joined)["secret"].get<std::string>());
  EXPECT_EQ(Json(second.Get("/cloud/save"))["version"], 1);
  const httplib::Result ahead = upload(second, 1, 7);
  ASSERT_EQ(ahead->status, 200) << ahead->body;
  const httplib::Result behind = upload(first, 1, 4);
  ASSERT_EQ(behind->status, 409) << behind->body;
  EXPECT_EQ(Json(behind)["version"], 2);
  EXPECT_EQ(Json(behind)["level"], 7);
  EXPECT_FALSE(std::filesystem::exists(dataOne.Path() / "saves.sqlite"));
}

}  // namespace
}  // namespace kindling
