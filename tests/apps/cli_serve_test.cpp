/*
 * Starts `kindling-cli serve` on temporary directories and talks to it as its clients do: first
 * through a headless scripted game, then through plain HTTP requests. The served files are written
 * before the server starts, and its address comes from the first line it prints. Each test ends
 * with Stop and expects 0, which a server simply killed by SIGTERM would not give.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"
#include "platform/net/blocking_http_request.hpp"
#include "serve_process.hpp"

namespace kindling {
namespace {

std::string RunScript(const std::string& arguments, const std::string& script) {
  // The script is printf's format string inside single quotes: callers write newlines as \\n for
  // printf to expand, and a quote or a percent sign in it would not arrive as written.
  const std::string command = "printf '" + script + "' | " + KINDLING_CLI_PATH + " script " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(CliServe, AHeadlessRunTakesItsCohortFromTheServerItIsPointedAt) {
  testing::TempDir data;
  testing::TempDir store;
  // A is the only case in the file; its name and the 45 are looked for in the game's state below.
  std::ofstream(data.File("ab.json")) << R"({"DefaultValues": {"ab_test_users": 100}, "ABTests": {"A": {"panel_size": 1, "interstitial_frequency": 45}}})";
  ServeProcess serve(data.Path().string());
  const std::string url = serve.Url();
  ASSERT_FALSE(url.empty()) << serve.firstLine;

  const std::string out = RunScript("--store " + store.File("s.sqlite") + " --services " + url,
                                    // Consent was answered on an earlier start.
                                    "store set-int gdpr_declined 1\\nwait-scene GamePlay 30\\nstate ABTesting\\nstate Preferences\\n");
  const std::size_t line = out.find("{\"ABTesting\"");
  ASSERT_NE(line, std::string::npos) << out;
  // Cuts out just the one line that starts at the match, since the output holds other lines too.
  const nlohmann::json ab = nlohmann::json::parse(out.substr(line, out.find('\n', line) - line))["ABTesting"];
  EXPECT_EQ(ab["drawnCase"], "A");
  EXPECT_NE(out.find("\"interstitial_frequency\":45"), std::string::npos) << out;
  EXPECT_EQ(serve.Stop(), 0);
}

// The page, its services' marker and the services themselves, all from one port.
TEST(CliServe, OneServerAnswersThePageAndItsServices) {
  testing::TempDir data;
  testing::TempDir site;
  std::ofstream(data.File("remote.json")) << R"({"k": "v"})";
  std::ofstream(site.File("index.html")) << "<!doctype html>kindling";
  ServeProcess serve(data.Path().string(), site.Path().string());
  ASSERT_FALSE(serve.Url().empty()) << serve.firstLine;
  const std::atomic<bool> stop{false};
  auto get = [&](const std::string& path) { return BlockingHttpRequest("GET", serve.Url() + path, "", "", HttpLimits(), stop); };
  EXPECT_EQ(get("/").body, "<!doctype html>kindling");
  const HttpResponse services = get("/kindling-services.json");
  EXPECT_EQ(services.status, 200);
  // A marker without the key reads as false and fails here.
  EXPECT_EQ(nlohmann::json::parse(services.body, nullptr, false).value("sameOrigin", false), true) << services.body;
  EXPECT_EQ(get("/remote.json").body, R"({"k": "v"})");
  EXPECT_EQ(get("/no-such-file.js").status, 404);
  EXPECT_EQ(serve.Stop(), 0);
}

}  // namespace
}  // namespace kindling
