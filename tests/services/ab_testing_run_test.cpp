/*
 * Runs whole game starts over real HTTP and checks what the A/B file and the remote values leave
 * in Preferences and in the settings store. A test writes the served files or sets up a failing
 * server, points ServicesConfig at it with UseServer, then calls Start, which runs frames until
 * "GamePlay" is active. Stop quits the app but leaves the store file, so the next Start acts as a
 * later launch of the same installation. Preferences, ServicesConfig::Current and
 * LoadScene::AbLoaded are shared by the whole process and have to be reset between starts or
 * tests.
 */
#include <httplib.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/net/collector_server.hpp"
#include "platform/net/http_client.hpp"
#include "platform/services/services_config.hpp"
#include "platform/store/open_settings_store.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling {
namespace {

// Starts of the whole game against a server on 127.0.0.1, each on the same store file, with
// real HTTP, frames run as the headless driver runs them.
class ServicesRun : public ::testing::Test {
 protected:
  // Current points into this fixture, so it is cleared before the fixture is destroyed.
  void TearDown() override {
    ServicesConfig::Current = nullptr;
    LoadScene::AbLoaded = false;
  }
  // Goes before Start, because the app's services look up their address through
  // ServicesConfig::Current. A second call overwrites the same config object, so it is made only
  // while no app is running.
  void UseServer(const std::string& baseUrl, int timeoutMs) {
    config = ServicesConfig::FromText(
        nlohmann::json{{"services", {{"baseUrl", baseUrl}, {"timeoutMs", timeoutMs}}}}.dump());
    ServicesConfig::Current = &config;
  }
  // One start until the first frame of "GamePlay"; false if it never comes.
  bool Start() {
    app = std::make_unique<App>();
    app->SetStore(OpenSettingsStore(store.File("settings.sqlite")));
    app->waitForNetwork = true;  // as headless: each answer is there by the next frame
    // A flag left up by the previous start would let loading go on before this start's values had
    // arrived. Preferences are likewise put back to defaults and then loaded, so whatever survives
    // a restart must have come from the store.
    LoadScene::AbLoaded = false;
    Preferences::Instance() = Preferences{};
    Preferences::Instance().Load(app->Store());
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    RegisterGameScenes(app->scenes);
    app->scenes.LoadNow(kStartSceneName);
    // The bound is real time, not a number of frames, so a start that hangs fails the test after
    // 30 seconds instead of blocking the suite.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
      app->Frame(1.0 / 60.0);
      if (app->scenes.ActiveName() == "GamePlay" && app->scenes.ActiveSceneFrames() >= 1) return true;
    }
    return false;
  }
  // Destroying the app lets go of the store, which the next Start opens again from the same path.
  void Stop() {
    app->Quit();
    app.reset();
  }
  nlohmann::json State(const std::string& name) { return Automation(*app, nullptr).State(name)[name]; }

  // Members are destroyed in reverse order: if an assertion ends a test before Stop, the app still
  // goes first and the directory holding its store file last.
  testing::TempDir store;
  ServicesConfig config;
  ScopedHttpClient http{OpenHttpClient()};
  std::unique_ptr<App> app;
};

TEST_F(ServicesRun, TheDrawnCohortKeepsItsTuningAndTheSecondStartDoesNotDownloadTheFile) {
  testing::TempDir data;
  // Port 0 lets the system choose a free port, so BaseUrl is asked for only after Start. Files are
  // looked up in the data directory at each request, which is why tests can rewrite them while the
  // server runs.
  CollectorServer server({"127.0.0.1", 0, data.Path(), 1 << 20});
  server.Start();
  UseServer(server.BaseUrl(), 2000);
  std::ofstream(data.File("ab.json"))
      << R"({"DefaultValues": {"ab_test_users": 100},
             "ABTests": {"A": {"panel_size": 1, "interstitial_frequency": 45, "bonus_timed_frequency": 30}}})";
  // Remote values come as text: "4" converts to the number 4, while "soon" does not and leaves the
  // default.
  std::ofstream(data.File("remote.json")) << R"({"vip_time_stay": "4", "interstitial_first_delay": "soon"})";

  ASSERT_TRUE(Start());
  nlohmann::json ab = State("ABTesting");
  EXPECT_EQ(ab["downloads"], 1);
  EXPECT_EQ(ab["drawnCase"], "A");
  EXPECT_EQ(Preferences::Instance().interstitial_frequency, 45);
  EXPECT_EQ(Preferences::Instance().bonus_timed_frequency, 30);
  EXPECT_EQ(Preferences::Instance().vip_time_stay, 4);
  EXPECT_EQ(Preferences::Instance().interstitial_first_delay, 120);  // "soon" does not convert
  EXPECT_EQ(app->Store().GetInt("AbTestIsSet"), 1);
  EXPECT_EQ(app->Store().GetInt("hasAbTest"), 1);
  EXPECT_EQ(app->Store().GetInt("panel_size"), 1);
  Stop();

  // A new file and new remote values: the cohort stays, the remote values follow the server.
  std::ofstream(data.File("ab.json")) << R"({"DefaultValues": {"ab_test_users": 100}, "ABTests": {"A": {"panel_size": 1, "interstitial_frequency": 77}}})";
  std::ofstream(data.File("remote.json")) << R"({"vip_time_stay": "0"})";
  ASSERT_TRUE(Start());
  ab = State("ABTesting");
  // The stored decision makes a download needless, and with no draw in this start drawnCase is
  // empty. The frequency stays 45 from the store, although the file now says 77.
  EXPECT_EQ(ab["downloads"], 0);
  EXPECT_EQ(ab["drawnCase"], "");
  EXPECT_TRUE(ab["hasAbTest"].get<bool>());
  EXPECT_EQ(Preferences::Instance().interstitial_frequency, 45);
  EXPECT_EQ(Preferences::Instance().vip_time_stay, 0);
  Stop();
}

TEST_F(ServicesRun, ADecisionWithoutADrawnCaseLeavesThePlayerOut) {
  testing::TempDir data;
  CollectorServer server({"127.0.0.1", 0, data.Path(), 1 << 20});
  server.Start();
  UseServer(server.BaseUrl(), 2000);
  // The first file admits 0 percent of the players. The second admits all of them, but its only
  // case has no panel_size, so its weight is 0 and no case can be drawn.
  for (const char* file : {R"({"DefaultValues": {"ab_test_users": 0}, "ABTests": {"A": {"panel_size": 1, "interstitial_frequency": 45}}})",
                           R"({"DefaultValues": {"ab_test_users": 100}, "ABTests": {"A": {"interstitial_frequency": 45}}})"}) {
    SCOPED_TRACE(file);
    // Without this the decision stored in the first pass would still hold, and the second file
    // would never be asked for.
    std::filesystem::remove(store.File("settings.sqlite"));
    std::ofstream(data.File("ab.json")) << file;
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->Store().GetInt("AbTestIsSet"), 1);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(app->Store().GetInt("hasAbTest", -1), 0);
    EXPECT_EQ(Preferences::Instance().interstitial_frequency, 90);
    Stop();
  }
}

// The balance comparison plays an A/B case with what the game takes of it when it draws that
// case: a value out of its setting's range, and members that tune nothing, are left out of both.
TEST_F(ServicesRun, TheBalanceComparisonTakesOfACaseWhatTheGameApplies) {
  testing::TempDir data;
  CollectorServer server({"127.0.0.1", 0, data.Path(), 1 << 20});
  server.Start();
  UseServer(server.BaseUrl(), 2000);
  std::ofstream(data.File("ab.json")) << R"({"DefaultValues": {"ab_test_users": 100},
      "ABTests": {"A": {"panel_size": 1, "bonus_timed_frequency": 30, "bonus_timed_delay": 2000000,
                        "bonus_timed_loop": true, "upgrade_time_seconds": 7, "rating_frequency": 4}}})";
  ASSERT_TRUE(Start());
  ASSERT_EQ(State("ABTesting")["drawnCase"], "A");
  const Preferences defaults;
  Preferences& applied = Preferences::Instance();

  const std::string command = std::string(KINDLING_CLI_PATH) + " balance --bot greedy --minutes 1 --out " +
                              data.File("out") + " --compare " + data.File("ab.json") + " 2>&1";
  // The tool runs as a separate process with its error output joined to the normal one, so a
  // failing run shows its message in the assertion. On success the whole output has to parse as
  // one JSON document.
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  ASSERT_EQ(::pclose(pipe), 0) << out;
  const nlohmann::json compared = nlohmann::json::parse(out)["compared_tunables"];
  // Of the six members of case A two remain. The delay of 2000000 is out of range, and panel_size,
  // bonus_timed_loop and upgrade_time_seconds are not tunables here.
  EXPECT_EQ(compared, nlohmann::json({{"rating_frequency", 4}, {"bonus_timed_frequency", 30}}));
  for (const auto& [key, value] : compared.items()) EXPECT_EQ(*applied.IntField(key), value.get<int>()) << key;
  EXPECT_EQ(applied.bonus_timed_delay, defaults.bonus_timed_delay);
  EXPECT_EQ(applied.bonus_timed_loop, defaults.bonus_timed_loop);
  Stop();
}

// A server that answers the A/B file and the remote values badly, one way per run.
class BadServer {
 public:
  // The port is bound before the thread starts, so it is known to the caller, and the wait for
  // is_running keeps a client or the destructor from coming before the server listens. The handler
  // captures this, so the object must stay where it was built.
  explicit BadServer(std::string how) : _how(std::move(how)) {
    auto answer = [this](const httplib::Request&, httplib::Response& res) {
      if (_how == "not json") res.set_content("<html>hello</html>", "text/html");
      if (_how == "wrong shape") res.set_content(R"({"ABTests": [1, 2], "DefaultValues": {"ab_test_users": "all"}})", "application/json");
      // Well-formed JSON with 2 MiB of padding, so nothing but its size can be the trouble.
      if (_how == "huge") res.set_content("{\"pad\": \"" + std::string(2 << 20, 'x') + "\"}", "application/json");
      if (_how == "error") res.status = 500;
      // 1500 ms is five times the 300 ms timeout the test configures, so the client gives up
      // first.
      if (_how == "silent") std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    };
    _server.Get("/ab.json", answer);
    _server.Get("/remote.json", answer);
    port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BadServer() {
    // Stopping makes listen_after_bind return, which lets the join finish. Destroying a thread
    // that is still joinable would end the program.
    _server.stop();
    _thread.join();
  }
  int port = 0;

 private:
  std::string _how;
  httplib::Server _server;
  std::thread _thread;
};

TEST_F(ServicesRun, ABrokenHugeOrSilentServerNeverStopsTheGameFromStarting) {
  for (const char* how : {"not json", "wrong shape", "huge", "error", "silent"}) {
    SCOPED_TRACE(how);
    BadServer bad(how);
    UseServer("http://127.0.0.1:" + std::to_string(bad.port), 300);
    std::filesystem::remove(store.File("settings.sqlite"));
    ASSERT_TRUE(Start());
    // Still undecided: the next start tries again. The tuning is the game's own.
    EXPECT_FALSE(app->Store().HasKey("AbTestIsSet"));
    EXPECT_EQ(Preferences::Instance().interstitial_frequency, 90);
    // The counter takes in failed attempts too: one was made, and it was not repeated within the
    // same start.
    EXPECT_EQ(State("ABTesting")["downloads"], 1);
    Stop();
  }
  // Nobody listening at all.
  UseServer("http://127.0.0.1:1", 300);
  ASSERT_TRUE(Start());
  Stop();
}

}  // namespace
}  // namespace kindling
