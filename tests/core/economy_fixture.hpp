/*
 * Gives economy tests a running game manager plus fakes that record what it asks of its
 * surroundings. A test points the matching static Current at a fake of its own, and TearDown
 * clears those pointers so that none outlives the fake. Time moves only when a test calls Frames,
 * which makes delays and count-ups repeatable.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/economy_boosters.hpp"
#include "core/economy_roster.hpp"
#include "core/economy_screen.hpp"
#include "core/event_manager_script.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"

namespace kindling::testing {

struct FakeRoster : EconomyRoster {
  int max = 3;
  int spawned = 0;
  int MaxEmployeesSpawn() const override { return max; }
  void SpawnEmployee(int count) override { spawned += count; }
};

struct FakeScreen : EconomyScreen {
  int coins = 0;
  int flyingGems = 0;
  int gemRefreshes = 0;
  void ShowCoinParticle() override { ++coins; }
  void ShowMoveAbleGems() override { ++flyingGems; }
  void UpdateGems() override { ++gemRefreshes; }
};

struct FakeBoosters : EconomyBoosters {
  bool golden = false;
  std::string label;
  bool IsGoldenWaterBoosterActive() const override { return golden; }
  void ShowMultiplierText(std::string_view text) override { label = text; }
};

// A gameplay scene holding one game manager at its initial values, the tunables at their
// defaults and the start-up choice of price numerators made. Counts the money events.
class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    // Captures the fixture so that gm is set again whenever the scene is built. Loading the scene
    // a second time makes earlier copies of the pointer stale.
    app.scenes.Register("GamePlay", [this](Scene& s) { gm = &s.CreateObject("GameManager").AddComponent<GameManager>(); });
    app.scenes.LoadNow("GamePlay");
    gm->ReadUpgradeTimeLists();
    gm->SetHireUpgradeTime();
    gm->SetSpeedUpgradeTime();
    gm->SetProfitUpgradeTime();
    EventManagerScript::OnMoneyUpdated.Subscribe(MoneyUpdate(&Count, &moneyEvents));
    EventManagerScript::OnWellMoneyUpdated.Subscribe(MoneyUpdate(&Count, &wellEvents));
  }
  void TearDown() override {
    // A listener is matched by function and object, so an equal one built here removes the one
    // from SetUp. Left subscribed, it would point into a destroyed fixture.
    EventManagerScript::OnMoneyUpdated.Unsubscribe(MoneyUpdate(&Count, &moneyEvents));
    EventManagerScript::OnWellMoneyUpdated.Unsubscribe(MoneyUpdate(&Count, &wellEvents));
    EconomyRoster::Current = nullptr;
    EconomyScreen::Current = nullptr;
    EconomyBoosters::Current = nullptr;
  }
  // Advances in steps of 1/60 s, so 60 frames make one second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Frame(1.0 / 60.0);
  }
  static void Count(void* counter) { ++*static_cast<int*>(counter); }

  App app;
  GameManager* gm = nullptr;
  int moneyEvents = 0;
  int wellEvents = 0;
};

}  // namespace kindling::testing
