#include <httplib.h>

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "../apps/serve_process.hpp"
#include "../platform/temp_dir.hpp"
#include "cloud_test_helpers.hpp"

namespace kindling {
namespace {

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

}  // namespace
}  // namespace kindling
