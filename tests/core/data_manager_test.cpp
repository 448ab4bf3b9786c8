/*
 * Checks how saved progress goes in and out of the settings store. Most tests write through the
 * manager and then look at the raw store, or plant raw text in the store and read it through the
 * manager, so key names and stored formats are fixed along with the values. SetUp has to load the
 * first scene before anything else, because that load creates the manager the tests reach through
 * its static instance. The app is a fixture member, so a test starts with its own store. The last
 * two tests load a second scene to check that the manager outlives the first and appears in the
 * state dump.
 */
#include "core/data_manager.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

using P = MoneyPrefix;

// "singletonScene" holds the saved-progress manager; "GamePlay" is any later scene.
class DataManagerTest : public ::testing::Test {
 protected:
  // Registering a scene stores its builder, and the manager exists once LoadNow has run that
  // builder. The fatal assertion at the end stops a test body from running with a null manager.
  void SetUp() override {
    app.scenes.Register("singletonScene", [](Scene& s) { s.CreateObject("DataManager").AddComponent<DataManager>(); });
    app.scenes.Register("GamePlay", [](Scene& s) { s.CreateObject("GameManager").AddComponent<GameManager>(); });
    app.scenes.LoadNow("singletonScene");
    data = DataManager::Instance;
    ASSERT_NE(data, nullptr);
  }
  SettingsStore& store() { return app.Store(); }

  // Owns the scenes and the store. The pointer below is borrowed from an object living in a scene,
  // so it must not be used after the app is gone.
  App app;
  DataManager* data = nullptr;
};

TEST_F(DataManagerTest, FreshInstallReads) {
  // Creation writes the zero amount as the total's fallback.
  EXPECT_EQ(store().GetString("DefaultMoney__"), R"({"value":0.0,"moneyPrefix":0})");
  const Money total = data->TotalMoney();
  EXPECT_EQ(total.value, 0.0);
  EXPECT_EQ(total.moneyPrefix, P::EMPTY);

  // The getters run while this table is being initialised, so all of these reads are finished
  // before the entry count is checked below. The names serve as trace labels and need not equal
  // the stored keys: the diamonds are kept under "TotalDiamonds_", for example.
  const struct {
    const char* name;
    int read;
    int expected;
  } ints[] = {
      {"TotalEmployeeUnlocked", data->TotalEmployeeUnlocked(), 1},
      {"PrestigeIndex", data->PrestigeIndex(), 1},
      {"TotalDiamonds", data->TotalDiamonds(), 0},
      {"IsFirstTimeStart", data->IsFirstTimeStart(), 0},
      {"CurrentProgressLevel", data->CurrentProgressLevel(), 0},
      {"CurrentStickIndex", data->CurrentStickIndex(), 0},
      {"CurrentLevel", data->CurrentLevel(), 0},
      {"CurrentPrestigeBonusPercent", data->CurrentPrestigeBonusPercent(), 0},
      {"BoosterPermanentState", DataManager::BoosterPermanentState(), 0},
      {"MultiplyFactorEarningIndex", data->MultiplyFactor("EarningIndex"), 0},
      {"IsBoostEnable", data->IsBoostEnable(), 0},
      {"IsEarningBoostEnable", data->IsEarningBoostEnable(), 0},
      {"IsWellBoostEnable", data->IsWellBoostEnable(), 0},
  };
  for (const auto& c : ints) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read, c.expected);
  }
  EXPECT_EQ(data->EmployeeCurrentSpeed(), 0.0f);
  EXPECT_EQ(data->TimeToUpgrade("timeToUpdateSpeedFactor"), 0.0f);
  // Reading writes nothing.
  EXPECT_EQ(store().Entries().size(), 1u);
}

TEST_F(DataManagerTest, AmountsAreStoredAsJsonAndReadBackAsWritten) {
  // 1,500,000 is normalised on construction to 1.5 with prefix 2, since 1.5 × 1000 × 1000 gives
  // the same amount.
  data->SetTotalMoney(Money(1.5e6));
  EXPECT_EQ(store().GetString("TotalMoney"), R"({"value":1.5,"moneyPrefix":2})");
  const Money total = data->TotalMoney();
  EXPECT_EQ(total.value, 1.5);
  EXPECT_EQ(total.moneyPrefix, P::M);

  // An unnormalised pair stays as stored; the game manager normalises the prices itself.
  data->SetEmployeeSpeedUpgradeAmount(Money::Unnormalised(1500, P::K));
  const Money speed = data->EmployeeSpeedUpgradeAmount(Money(500.0));
  EXPECT_EQ(speed.value, 1500.0);
  EXPECT_EQ(speed.moneyPrefix, P::K);

  // Each amount key keeps its own value.
  data->SetEmployeeEarningUpgradeAmount(Money(1.0, P::K));
  data->SetEmployeeCountUpgradeAmount(Money(2.0, P::K));
  data->SetEmployeeCurrentEarningAmount(Money(3.0, P::K));
  // The fallback passed here is zero, so a key that was missing or mixed up with another could not
  // produce the expected 1000.
  EXPECT_EQ(data->EmployeeEarningUpgradeAmount(Money()).Purge(), 1000.0);
  EXPECT_EQ(data->EmployeeCountUpgradeAmount(Money()).Purge(), 2000.0);
  EXPECT_EQ(data->EmployeeCurrentEarningAmount(Money()).Purge(), 3000.0);
  // 1500 with prefix K is 1500 × 1000 = 1.5e6, still intact after the three writes to the other
  // amount keys.
  EXPECT_EQ(data->EmployeeSpeedUpgradeAmount(Money()).Purge(), 1.5e6);
}

TEST_F(DataManagerTest, MissingOrBrokenAmountsFallBackWithALogLine) {
  // The "wrong shape" row parses as JSON but carries its value as a string, so it takes a check of
  // the field's type, not just of the syntax, to reject it.
  const struct {
    const char* name;
    const char* stored;  // null: key absent
  } cases[] = {
      {"absent", nullptr},
      {"not json", "{value:"},
      {"wrong shape", R"({"value":"12","moneyPrefix":1})"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) {
      store().SetString("EmployeeCountUpgradeAmount", c.stored);
      store().SetString("TotalMoney", c.stored);
    } else {
      store().DeleteKey("EmployeeCountUpgradeAmount");
      store().DeleteKey("TotalMoney");
    }
    // Cleared on each pass, so a line logged for an earlier case cannot satisfy the check for this
    // one.
    Log::Clear();
    EXPECT_EQ(data->EmployeeCountUpgradeAmount(Money(2.5, P::K)).Purge(), 2500.0);
    EXPECT_TRUE(Log::Contains("EmployeeCountUpgradeAmount"));
    // The total takes no fallback argument. It uses the amount stored under "DefaultMoney__",
    // which is still the zero written at creation.
    EXPECT_EQ(data->TotalMoney().Purge(), 0.0);
    // The broken value is left for a later look; nothing else is touched.
    EXPECT_EQ(store().HasKey("EmployeeCountUpgradeAmount"), c.stored != nullptr);
    EXPECT_TRUE(store().HasKey("DefaultMoney__"));
  }

  // The total falls back to whatever the default amount text holds.
  store().SetString("DefaultMoney__", R"({"value":7.0,"moneyPrefix":1})");
  // The loop left no usable total behind, so the default text just written is read: 7 with prefix
  // 1 is 7 × 1000 = 7000.
  EXPECT_EQ(data->TotalMoney().Purge(), 7000.0);
}

TEST_F(DataManagerTest, ScalarKeysAndComposedKeys) {
  // With a second argument these two methods write, without it they read. The stored key is the
  // method's name followed by the given text, so this value lands under
  // "MultiplyFactorEarningIndex".
  data->MultiplyFactor("EarningIndex", 7);
  data->TimeToUpgrade("timeToUpdateCountFactor", 27.5f);
  data->SetIsFirstTimeStart(1);
  data->SetTotalDiamonds(42);
  data->SetEmployeeCurrentSpeed(3.5f);
  data->SetCurrentProgressLevel(33);
  data->SetCurrentStickIndex(120);
  data->SetTotalEmployeeUnlocked(9);
  data->SetPrestigeIndex(2);
  data->SetCurrentLevel(14);
  data->SetCurrentPrestigeBonusPercent(5);
  DataManager::SetBoosterPermanentState(3);
  data->SetIsBoostEnable(true);
  data->SetIsEarningBoostEnable(true);
  data->SetIsWellBoostEnable(false);

  EXPECT_EQ(data->MultiplyFactor("EarningIndex"), 7);
  // A different suffix is a different key, so the 7 stored for the earning index does not show up
  // here.
  EXPECT_EQ(data->MultiplyFactor("SpeedIndex"), 0);
  // The alternative held by each value matters as well as the number: it decides whether the store
  // is asked for an int or a float.
  const struct {
    const char* key;
    StoredValue value;
  } stored[] = {
      {"MultiplyFactorEarningIndex", 7},
      {"TimeToUpgradetimeToUpdateCountFactor", 27.5f},
      {"IsFirstTimeStart", 1},
      {"TotalDiamonds_", 42},
      {"EmployeeCurrentSpeed", 3.5f},
      {"CurrentProgressLevel", 33},
      {"CurrentStickIndex", 120},
      {"TotalEmployeeUnlocked", 9},
      {"PrestigeIndex", 2},
      {"CurrentLevel", 14},
      {"CurrentPrestigeBonusPercent", 5},
      {"Booster_permanent_state", 3},
      {"IsBoosterAvailable", 1},
      {"IsEarningBoostEnable", 1},
      {"IsWellBoostEnable", 0},
  };
  for (const auto& s : stored) {
    SCOPED_TRACE(s.key);
    if (const int* i = std::get_if<int>(&s.value)) {
      // No expected value is -1, so a missing key returns the fallback and fails the comparison.
      EXPECT_EQ(store().GetInt(s.key, -1), *i);
    } else {
      EXPECT_EQ(store().GetFloat(s.key, -1), std::get<float>(s.value));
    }
  }

  // Stored booleans are true only when exactly 1.
  for (int raw : {0, 2, -1}) {
    // Written straight to the store, because the setter takes a bool and could not produce 2 or
    // -1.
    store().SetInt("IsEarningBoostEnable", raw);
    EXPECT_FALSE(data->IsEarningBoostEnable()) << raw;
  }
}

TEST_F(DataManagerTest, OneManagerForTheWholeRun) {
  data->SetTotalDiamonds(5);
  app.scenes.LoadNow("GamePlay");
  EXPECT_EQ(DataManager::Instance, data);  // survived the scene load
  EXPECT_EQ(data->TotalDiamonds(), 5);

  SceneObject& copy = app.scenes.Active()->CreateObject("DataManager copy");
  copy.AddComponent<DataManager>();
  // Wakes the copy at once, without running a frame. It finds the shared instance taken and
  // destroys its own object, leaving the first manager in place.
  app.scenes.Active()->Awaken(copy);
  EXPECT_TRUE(copy.IsDestroyed());
  EXPECT_EQ(DataManager::Instance, data);
}

TEST_F(DataManagerTest, ManagersAppearInTheStateDump) {
  // The preferences are a process-wide object, so values changed by another test would otherwise
  // reach the dump checked below.
  Preferences::Instance() = Preferences{};
  data->SetTotalMoney(Money(2.0, P::B));
  app.scenes.LoadNow("GamePlay");
  Automation automation(app, nullptr);
  const nlohmann::json state = automation.State();
  EXPECT_EQ(state["DataManager"]["TotalMoney"],
            (nlohmann::json{{"value", 2.0}, {"moneyPrefix", 3}, {"text", "2.0B"}, {"full", 2e9}}));
  // An amount that was never saved is dumped as null, whereas the unsaved employee count below
  // appears with its default of 1.
  EXPECT_TRUE(state["DataManager"]["EmployeeSpeedUpgradeAmount"].is_null());
  EXPECT_EQ(state["DataManager"]["TotalEmployeeUnlocked"], 1);
  EXPECT_EQ(state["Preferences"]["interstitial_frequency"], 90);
  // No frame has run since the scene was loaded, and the game manager still shows zero although
  // the store already holds 2e9.
  EXPECT_EQ(state["GameManager"]["totalMoney"]["full"], 0.0);
}

}  // namespace
}  // namespace kindling
