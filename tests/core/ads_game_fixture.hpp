#pragma once
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/advertising_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/services/services_config.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling::testing {

// The real game from its first scene with the built-in provider set up by an "ads" section,
// driven through the automation protocol.
class AdsGame : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    RegisterGameScenes(app.scenes);
  }
  void TearDown() override {
    app.scenes.UnloadAll();
    ServicesConfig::Current = nullptr;
    LoadScene::AbLoaded = false;
  }

  // `ads` is the "ads" section's text.
  void Start(const std::string& ads = "{}") {
    _config = ServicesConfig::FromText(R"({"ads": )" + ads + "}");
    ServicesConfig::Current = &_config;
    app.scenes.LoadNow(kStartSceneName);
  }
  // As a new run of the app on the same store.
  void Restart() {
    app.scenes.UnloadAll();
    Preferences::Instance() = Preferences{};
    Preferences::Instance().Load();
    LoadScene::AbLoaded = false;
    app.scenes.LoadNow(kStartSceneName);
  }
  void StartPlaying(const std::string& ads = R"({"house": {"consentDialog": "doesNotApply"}})") {
    Start(ads);
    Run("wait-scene GamePlay 20");
  }

  // Fails the test on a protocol error; returns the printed JSON, or null.
  nlohmann::json Run(const std::string& line) {
    const std::string out = automation.Execute(line);
    const nlohmann::json parsed = out.empty() ? nlohmann::json() : nlohmann::json::parse(out);
    EXPECT_FALSE(parsed.is_object() && parsed.contains("error")) << line << ": " << out;
    return parsed;
  }
  nlohmann::json Ads() { return automation.State("AdsManager")["AdsManager"]; }
  HouseAds& House() { return dynamic_cast<HouseAds&>(*AdService::Current); }
  void WaitForRewarded() { Run("until AdsManager._isAdLoaded == 1 20"); }

  App app;
  Automation automation{app, nullptr};

 private:
  ServicesConfig _config;
};

}  // namespace kindling::testing
