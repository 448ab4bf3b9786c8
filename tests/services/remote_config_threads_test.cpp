/*
 * Checks that remote values fetched on another thread reach Preferences on the main thread before
 * LoadScene::AbLoaded goes up. RemoteConfigAbTesting is created with RemoteConfigService::Current
 * already set, and frames are then run until the flag is seen. The first test uses a service with
 * a thread of its own and values that convert well or badly; the second uses the HTTP service
 * against a local server, with and without its file. Preferences, AbLoaded and Current are global,
 * so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "../platform/temp_dir.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/net/collector_server.hpp"
#include "platform/net/http_remote_config.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "services/remote_config_ab_testing.hpp"

namespace kindling {
namespace {

// A service whose fetch finishes on a thread of its own, as a real one may.
class ThreadedService final : public RemoteConfigService {
 public:
  explicit ThreadedService(std::map<std::string, std::string> values) : _values(std::move(values)) {}
  ~ThreadedService() override {
    // The fetch thread uses this object's members, so it has to finish before they are destroyed.
    if (_thread.joinable()) _thread.join();
  }
  void SetDefaults(std::map<std::string, Default> defaults) override {
    std::lock_guard lock(_mutex);
    // Only the number of defaults is kept, for the test to compare.
    _defaults = defaults.size();
  }
  void FetchAsync(FetchDone done) override {
    // One fetch per service: assigning over a thread that is still joinable would end the program.
    _thread = std::thread([this, done] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      {
        // The lock is released before done is called. The mutex is not recursive, so a callback
        // that asked for the status or a value on this thread would otherwise block forever.
        std::lock_guard lock(_mutex);
        _status = FetchStatus::Success;
      }
      done(TaskState::Completed);
    });
  }
  bool Activate() override {
    std::lock_guard lock(_mutex);
    _active = true;
    return true;
  }
  Value Get(const std::string& key) const override {
    std::lock_guard lock(_mutex);
    auto found = _values.find(key);
    // Fetched values stay hidden until Activate has been called, so a caller that skips that step
    // gets an empty Value even for a known key.
    if (!_active || found == _values.end()) return {};
    return {found->second, true};
  }
  FetchStatus LastFetchStatus() const override {
    std::lock_guard lock(_mutex);
    return _status;
  }
  FailureReason LastFailureReason() const override { return FailureReason::None; }
  std::string ThrottledEndTime() const override { return {}; }
  std::string LastFetchTime() const override { return "now"; }
  std::size_t Defaults() const {
    std::lock_guard lock(_mutex);
    return _defaults;
  }

 private:
  // Mutable, because the const getters lock it as well.
  mutable std::mutex _mutex;
  std::map<std::string, std::string> _values;
  std::size_t _defaults = 0;
  bool _active = false;
  FetchStatus _status = FetchStatus::Pending;
  std::thread _thread;
};

class RemoteConfigThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
  }
  void TearDown() override {
    RemoteConfigService::Current = nullptr;
    LoadScene::AbLoaded = false;
  }
  // Frames as the game runs them until the loading flag goes up; the bound only stops a
  // broken fetch from hanging the suite.
  bool FramesUntilLoaded() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The acquire load pairs with a releasing store of the flag: once it reads true, whatever was
    // written before that store is visible here.
    while (!LoadScene::AbLoaded.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < giveUp) {
      app.Frame(1.0 / 60.0);
      // The game reads its tunables every frame meanwhile: a write from the service's thread
      // would meet these reads.
      seen += Preferences::Instance().vip_time_stay + Preferences::Instance().interstitial_frequency;
      // Gives the fetch thread time to run instead of spinning through frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return LoadScene::AbLoaded.load();
  }
  RemoteConfigAbTesting& Manager() {
    // Current must be set before this is called, since awakening the component is what sets the
    // fetch going.
    SceneObject& object = app.scenes.Persistent().CreateObject("RemoteConfigAbTesting");
    RemoteConfigAbTesting& manager = object.AddComponent<RemoteConfigAbTesting>();
    app.scenes.Persistent().AwakenPending();
    return manager;
  }
  App app;
  long long seen = 0;
};

TEST_F(RemoteConfigThreads, ValuesFromTheServicesThreadReachTheTunablesOnTheMainThreadBeforeTheFlag) {
  ThreadedService service({{"vip_time_stay", "0"},                // stored as read
                           {"interstitial_frequency", "0"},       // a timing: 0 keeps the old value
                           {"rating_frequency", "12abc"},         // does not convert: kept
                           {"bonus_timed_frequency", "1e3"},
                           {"offline_max_limit_hours", "3.5"},
                           {"offline_per_min_factor", "nan"},
                           {"bonus_vip_average_upg_factor", "2"},  // a whole number kept as a float
                           {"super_sticks_amount", "2.5"},
                           {"levels_order_string", "2,1"},
                           {"upgrade_time_hire_string", "150,x"},  // not a list of whole numbers
                           {"is_camera_rotate", "7"}});            // out of its range
  // The service is declared before it is published here and lives to the end of the test body,
  // longer than the frames that use it.
  RemoteConfigService::Current = &service;
  Manager();
  ASSERT_TRUE(FramesUntilLoaded());
  // The manager hands over 45 defaults, one for each key it knows.
  EXPECT_EQ(service.Defaults(), 45u);
  const Preferences& p = Preferences::Instance();
  EXPECT_EQ(p.vip_time_stay, 0);
  // Rejected values leave the default standing: 0 for a timing keeps 90, "12abc" keeps 8, "1e3" is
  // not read as a whole number and keeps 45. Below, "nan" keeps 5.0, "2.5" for a whole number
  // keeps 65, and 7 for is_camera_rotate keeps 1.
  EXPECT_EQ(p.interstitial_frequency, 90);
  EXPECT_EQ(p.rating_frequency, 8);
  EXPECT_EQ(p.bonus_timed_frequency, 45);
  EXPECT_FLOAT_EQ(p.offline_max_limit_hours, 3.5f);
  EXPECT_FLOAT_EQ(p.offline_per_min_factor, 5.0f);
  EXPECT_FLOAT_EQ(p.bonus_vip_average_upg_factor, 2.0f);
  EXPECT_EQ(p.super_sticks_amount, 65);
  EXPECT_EQ(p.levels_order_string, "2,1");
  EXPECT_EQ(p.upgrade_time_hire_string, "150");
  EXPECT_EQ(p.is_camera_rotate, 1);
}

TEST_F(RemoteConfigThreads, TheServersValuesArriveThroughTheHttpBackEndsOwnThread) {
  testing::TempDir data;
  CollectorServer server({"127.0.0.1", 0, data.Path(), 1 << 20});
  server.Start();
  // The first pass serves the file, the second removes it, so the same server then has nothing to
  // give for that address.
  for (const bool served : {true, false}) {
    SCOPED_TRACE(served);
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    if (served) {
      // Values may be text or bare numbers, so bonus_golden is read as 0 too; the unknown "x" with
      // its list does no harm to the others.
      std::ofstream(data.File("remote.json")) << R"({"vip_time_stay": "4", "levels_order_string": "3,2,1", "bonus_golden": 0, "x": [1]})";
    } else {
      std::filesystem::remove(data.File("remote.json"));
    }
    // A new App per pass, so the manager of the first pass is gone when the second begins.
    App run;
    HttpRemoteConfig service(server.BaseUrl() + "/remote.json", {2000, 1 << 20});
    RemoteConfigService::Current = &service;
    SceneObject& object = run.scenes.Persistent().CreateObject("RemoteConfigAbTesting");
    RemoteConfigAbTesting& manager = object.AddComponent<RemoteConfigAbTesting>();
    run.scenes.Persistent().AwakenPending();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!LoadScene::AbLoaded.load() && std::chrono::steady_clock::now() < giveUp) {
      run.Frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(LoadScene::AbLoaded.load());
    // Without its file the fetch fails and falls back to the local values, which stay.
    EXPECT_EQ(manager._isFailOverValuesSet, !served);
    // 4 comes from the file, 10 is the default that stays when there is none.
    EXPECT_EQ(Preferences::Instance().vip_time_stay, served ? 4 : 10);
    EXPECT_EQ(Preferences::Instance().levels_order_string, served ? "3,2,1" : Preferences{}.levels_order_string);
    EXPECT_EQ(Preferences::Instance().bonus_golden, served ? 0 : 1);
    // Cleared before the service goes out of scope at the end of the pass, or Current would point
    // at a destroyed object.
    RemoteConfigService::Current = nullptr;
  }
}

}  // namespace
}  // namespace kindling
