#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/play_run.hpp"

namespace kindling::testing {

// The shipped game on a store in memory that tells what its saves wrote (what a kill right now
// would leave behind), played frame by frame.
class SavedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    auto owned = std::make_unique<MemorySettingsStore>();
    store = owned.get();
    app.SetStore(std::move(owned));
    RegisterGameScenes(app.scenes);
  }
  void TearDown() override { LoadScene::AbLoaded = false; }

  // Frames from the first scene up to the gameplay scene's first one.
  void Start() {
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    app.scenes.LoadNow(kStartSceneName);
    PlayUntil([&] { return app.scenes.ActiveName() == "GamePlay" && app.scenes.ActiveSceneFrames() >= 1; }, 30);
    ASSERT_EQ(app.scenes.ActiveName(), "GamePlay") << "GamePlay never started";
  }
  void PlayUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) run.Frame();
  }
  // What the saves so far left under `key`.
  std::optional<StoredValue> Saved(const std::string& key) const {
    for (const auto& [name, value] : store->SavedEntries()) {
      if (name == key) return value;
    }
    return std::nullopt;
  }

  App app;
  MemorySettingsStore* store = nullptr;
  PlayRun run{app, nullptr};
};

}  // namespace kindling::testing
