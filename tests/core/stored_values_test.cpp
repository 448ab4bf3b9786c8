/*
 * Checks that progress read from the settings store is made sane on load, and that the running
 * game keeps its counters and money fit to save. The table-driven suite lays one bad value over a
 * good save, starts a level on it, then looks at the game manager and the log. The other tests
 * push values to an extreme, save by pausing the app, and read back what was stored. Order
 * matters: the store is filled before StartLevel, which loads it, and Pause(true) is the step that
 * writes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/push_notification_manager.hpp"
#include "core/stored_range.hpp"
#include "lifecycle_fixture.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {

using testing::LifecycleTest;

constexpr int kMaxInt = std::numeric_limits<int>::max();

// Saved progress holding one value the game could never have made; the game must play on with
// a sane value and say which key it replaced.
struct BadValue {
  const char* name;
  // Runs after the common save is written, so it may overwrite or delete keys of that save.
  std::function<void(SettingsStore&)> store;
  std::function<void(const GameManager&)> check;
  // For the two divisor cases this is only the tail of the stored key: timeToUpdateCountFactor
  // ends TimeToUpgradetimeToUpdateCountFactor.
  const char* logged;  // the key named in the log line
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const BadValue& c, std::ostream* out) { *out << c.name; }

class StoredValues : public LifecycleTest, public ::testing::WithParamInterface<BadValue> {};
class StoredProgress : public LifecycleTest {};

TEST_P(StoredValues, AreCheckedOnLoadAndReplacedWithALogLine) {
  // Flag 1 and a stored total make a save of a game already begun, so the case's own value is the
  // one odd thing in it.
  store->SetInt("IsFirstTimeStart", 1);
  store->SetString("TotalMoney", Money(5000.0).ToJson());
  GetParam().store(*store);
  // Drops earlier lines, so that a match below can only come from this load.
  Log::Clear();
  StartLevel();
  GetParam().check(*gm);
  EXPECT_TRUE(Log::Contains(GetParam().logged));
}

// The values are bad in different ways: 1e-30 is finite and positive, so a check for sign or
// infinity alone would let it through as a divisor or a speed.
const BadValue kBadValues[] = {
    {"prestige zero pays nothing", [](SettingsStore& s) { s.SetInt("PrestigeIndex", 0); },
     [](const GameManager& g) { EXPECT_EQ(g.PrestigeEarningFactor(), 1); }, "PrestigeIndex"},
    {"negative prestige charges per stick", [](SettingsStore& s) { s.SetInt("PrestigeIndex", -1); },
     [](const GameManager& g) { EXPECT_EQ(g.PrestigeEarningFactor(), 1); }, "PrestigeIndex"},
    {"infinite divisor", [](SettingsStore& s) { s.SetFloat("TimeToUpgradetimeToUpdateCountFactor", INFINITY); },
     [](const GameManager& g) { EXPECT_FLOAT_EQ(g.timeToUpdateCountFactor, 30.0f); }, "timeToUpdateCountFactor"},
    {"tiny divisor", [](SettingsStore& s) { s.SetFloat("TimeToUpgradetimeToUpdateSpeedFactor", 1e-30f); },
     [](const GameManager& g) { EXPECT_FLOAT_EQ(g.timeToUpdateSpeedFactor, 30.0f); }, "timeToUpdateSpeedFactor"},
    {"frozen workers", [](SettingsStore& s) { s.SetFloat("EmployeeCurrentSpeed", 1e-30f); },
     [](const GameManager& g) { EXPECT_FLOAT_EQ(g.employeeSpeed, 2.0f); }, "EmployeeCurrentSpeed"},
    {"negative price", [](SettingsStore& s) { s.SetString("EmployeeCountUpgradeAmount", Money(-500.0).ToJson()); },
     [](const GameManager& g) { EXPECT_DOUBLE_EQ(g.currentEmployeeCountPrice.Purge(), 500.0); },
     "EmployeeCountUpgradeAmount"},
    {"negative workers", [](SettingsStore& s) { s.SetInt("TotalEmployeeUnlocked", -3); },
     [](const GameManager& g) { EXPECT_EQ(g.TotalEmployeesUnlocked(), 1); }, "TotalEmployeeUnlocked"},
    {"negative gems", [](SettingsStore& s) { s.SetInt("TotalDiamonds_", -10); },
     [](const GameManager& g) { EXPECT_EQ(g.totalDiamonds, 0); }, "TotalDiamonds_"},
    {"negative total", [](SettingsStore& s) { s.SetString("TotalMoney", Money(-5.0).ToJson()); },
     [](const GameManager& g) { EXPECT_DOUBLE_EQ(g.totalMoney.Purge(), 0.0); }, "TotalMoney"},
    {"start flag 7 with progress saved", [](SettingsStore& s) { s.SetInt("IsFirstTimeStart", 7); },
     [](const GameManager& g) { EXPECT_DOUBLE_EQ(g.totalMoney.Purge(), 5000.0); }, "IsFirstTimeStart"},
    {"start flag -1 without progress",
     [](SettingsStore& s) {
       // With TotalMoney gone the flag of -1 is taken as a new game, so the stored speed of 3 must
       // not show up and the check finds 2. In the row above, flag 7 beside a saved total keeps
       // the 5000.
       s.DeleteKey("TotalMoney");
       s.SetInt("IsFirstTimeStart", -1);
       s.SetFloat("EmployeeCurrentSpeed", 3.0f);  // no progress: a new game leaves it
     },
     [](const GameManager& g) { EXPECT_FLOAT_EQ(g.employeeSpeed, 2.0f); }, "IsFirstTimeStart"},
};
INSTANTIATE_TEST_SUITE_P(Table, StoredValues, ::testing::ValuesIn(kBadValues));

TEST_F(StoredProgress, AStartFlagOtherThanZeroOrOneIsSavedAsOneOnceProgressIsKept) {
  store->SetInt("IsFirstTimeStart", 7);
  store->SetString("TotalMoney", Money(5000.0).ToJson());
  StartLevel();
  // The pause writes the save, and the second StartLevel then loads the repaired flag of 1 with
  // the same money.
  app.Pause(true);
  EXPECT_EQ(store->GetInt("IsFirstTimeStart"), 1);
  StartLevel();
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 5000.0);
}

TEST_F(StoredProgress, CountersStopAtTheIntLimitInsteadOfWrapping) {
  StartLevel();
  gm->totalDiamonds = kMaxInt - 1;
  // Only one of the five fits: kMaxInt - 1 plus 5 would pass the limit.
  gm->UpdateDiamonds(5);  // counts up
  Seconds(3);
  EXPECT_EQ(gm->totalDiamonds, kMaxInt);
  // The total is already at the limit and as much again is owed, a sum that does not fit an int.
  // No frame runs before the save, so the save itself has to cap it.
  gm->UpdateDiamond(kMaxInt, 0.0f);
  app.Pause(true);  // a save with the count-up still owing
  EXPECT_EQ(store->GetInt("TotalDiamonds_"), kMaxInt);

  gm->earningIndex = gm->speedIndex = gm->countIndex = kMaxInt;
  gm->UpdateEmployeeEarningWithAd();
  gm->UpdateEmployeeSpeedWithAd();
  gm->totalMoney = Money(1e12);
  gm->UpdateEmployeeCount();
  EXPECT_EQ(gm->earningIndex, kMaxInt);
  EXPECT_EQ(gm->speedIndex, kMaxInt);
  EXPECT_EQ(gm->countIndex, kMaxInt);

  Data().SetCurrentProgressLevel(kMaxInt);
  gm->NextLevel();
  EXPECT_EQ(Data().CurrentProgressLevel(), kMaxInt);

  Preferences::Instance().session_count = kMaxInt;
  // AwakenPending wakes the new component here without running a frame, and the session count must
  // still stand at the limit afterwards.
  app.scenes.Persistent().CreateObject("Starts").AddComponent<PushNotificationManager>();
  app.scenes.Persistent().AwakenPending();
  EXPECT_EQ(Preferences::Instance().session_count, kMaxInt);
}

TEST_F(StoredProgress, ANonFiniteAmountIsNeverSavedAsNothing) {
  StartLevel();
  gm->totalMoney = Money(1000.0);
  app.Pause(true);
  app.Pause(false);
  // Overflowed: the largest amount there is, not null (which reads back as nothing).
  gm->totalMoney = Money::Unnormalised(INFINITY, MoneyPrefix::EMPTY);
  app.Pause(true);
  app.Pause(false);
  const Money saved = Data().TotalMoney();
  EXPECT_TRUE(std::isfinite(saved.Purge()));
  EXPECT_DOUBLE_EQ(saved.Purge(), LargestAmount().Purge());
  // Not a number: nothing to keep, so the last good amount stays.
  gm->totalMoney = Money(2000.0);
  // Saves 2000 as the last good amount. It differs from the largest amount stored before it, so
  // reading 2000 at the end shows that the NaN save changed nothing.
  app.Pause(true);
  app.Pause(false);
  gm->totalMoney = Money::Unnormalised(NAN, MoneyPrefix::EMPTY);
  app.Pause(true);
  EXPECT_DOUBLE_EQ(Data().TotalMoney().Purge(), 2000.0);
}

}  // namespace
}  // namespace kindling
