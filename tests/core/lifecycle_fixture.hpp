#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/store/memory_settings_store.hpp"

namespace kindling::testing {

// An app with saved progress kept across its scenes and a bare "GamePlay" holding one game
// manager; each load of "GamePlay" is a fresh level, as in the game.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    auto owned = std::make_unique<MemorySettingsStore>();
    store = owned.get();
    app.SetStore(std::move(owned));
    SceneObject& kept = app.scenes.Persistent().CreateObject("DataManager");
    kept.AddComponent<DataManager>();
    app.scenes.Persistent().AwakenPending();
    app.scenes.Register("GamePlay", [this](Scene& s) {
      gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
      gm->permanentEarningFactor = 1;
      if (onBuild) onBuild(s, *gm);
    });
  }
  void TearDown() override { LoadScene::AbLoaded = false; }

  void StartLevel() {
    app.scenes.LoadNow("GamePlay");
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  DataManager& Data() { return *DataManager::Instance; }

  App app;
  MemorySettingsStore* store = nullptr;
  GameManager* gm = nullptr;
  std::function<void(Scene&, GameManager&)> onBuild;
};

}  // namespace kindling::testing
