/*
 * Checks which reminders the script schedules, hands over for a closed game and shows. The fixture
 * builds a bare App with a store in memory, a wall clock that tests move by hand and a presenter
 * that records instead of displaying. Moving the clock makes reminders due, and running frames
 * afterwards lets the script act on them. The script and the presenter are both reached through
 * static pointers, so tests read the schedule from the current instance.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/services/notification_presenter.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/time/round_trip_text.hpp"
#include "services/notification_script.hpp"

namespace kindling {
namespace {

struct RecordingPresenter : NotificationPresenter {
  Permission permission = Permission::NotAsked;
  int asked = 0;
  std::vector<std::string> shown;
  Permission GetPermission() const override { return permission; }
  // Counts the request but grants nothing; a test sets the permission itself to play the player's
  // answer.
  void RequestPermission() override { ++asked; }
  bool Show(std::string_view, std::string_view text) override {
    shown.emplace_back(text);
    return true;
  }
  std::vector<Later> later;
  int kept = 0;
  void KeepForLater(const std::vector<Later>& reminders) override {
    // Replaces the earlier list, so an empty one means that nothing is left for a closed game.
    later = reminders;
    ++kept;
  }
};

class NotificationScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.SetStore(std::make_unique<MemorySettingsStore>());
    auto wall = std::make_unique<ManualWallClock>(*ParseRoundTrip("2024-05-01T12:00:00.0000000+02:00"));
    // The app takes ownership on the next line; this pointer stays for moving the time.
    clock = wall.get();
    app.SetWallClock(std::move(wall));
    NotificationPresenter::Current = &presenter;
  }
  // The presenter is a member of the fixture, so the static pointer must not outlive it.
  void TearDown() override { NotificationPresenter::Current = nullptr; }

  NotificationScript& Create() {
    SceneObject& object = app.scenes.Persistent().CreateObject("NotificationScript");
    auto& script = object.AddComponent<NotificationScript>();
    // Wakes the script without running a frame, so its schedule can be read as soon as this
    // returns.
    app.scenes.Persistent().AwakenPending();
    return script;
  }
  // Whole days until each pending reminder, by identifier.
  std::map<int, double> Days() const {
    std::map<int, double> days;
    for (const auto& p : NotificationScript::Instance->Service().PendingList()) days[p.id] = p.delayMs / 86'400'000.0;
    return days;
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame: 1.1 seconds make 66 frames.
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) app.Frame(1.0 / 60.0);
  }

  App app;
  ManualWallClock* clock = nullptr;
  RecordingPresenter presenter;
};

TEST_F(NotificationScriptTest, AFreshInstallSchedulesTheWeekFromDayOneAndTheWorriedReminderInFifteenDays) {
  Create();
  EXPECT_EQ(app.Store().GetInt("dayPassed"), 2);
  // Identifier n belongs to day n of the week. On day 1, number 2 is 1 day away, while number 1
  // has its turn today and so waits a full 7.
  EXPECT_EQ(Days(), (std::map<int, double>{{1, 7}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 6}, {8, 15}}));
}

// What reaches a closed game is exactly what is pending, at the same instants, and nothing once
// the player turned reminders off.
TEST_F(NotificationScriptTest, ThePendingRemindersAreKeptForWhenTheGameIsClosed) {
  presenter.permission = NotificationPresenter::Permission::Granted;
  NotificationScript& script = Create();
  const auto& pending = script.Service().PendingList();
  // Stops the test on a mismatch, because the loop below indexes both lists together.
  ASSERT_EQ(presenter.later.size(), pending.size());
  // 2024-05-01T10:00:00Z, in milliseconds since 1970.
  const std::int64_t now = 1'714'557'600'000;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    EXPECT_EQ(presenter.later[i].text, pending[i].text);
    EXPECT_EQ(presenter.later[i].dueMs, now + pending[i].delayMs);
  }
  NotificationScript::ToggleReminders();
  EXPECT_TRUE(presenter.later.empty());
  // A pause while reminders are off must not hand the list over again.
  script.OnAppPause(true);
  EXPECT_TRUE(presenter.later.empty());
  NotificationScript::ToggleReminders();
  script.OnAppPause(true);
  EXPECT_EQ(presenter.later.size(), pending.size());
}

TEST_F(NotificationScriptTest, TheCounterWrapsAfterDaySevenAndAnOddStoredCounterCountsAsDayOne) {
  struct Case {
    int stored;
    int storedAfter;
    std::map<int, double> days;
  };
  // A stored 3 makes today day 3: number 4 comes in 1 day, number 3 in 7, and 4 is stored for the
  // next start. The values 99 and -4 lie outside the week and give the same result as day 1.
  const Case cases[] = {
      {7, 1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 7}, {8, 15}}},
      {3, 4, {{1, 5}, {2, 6}, {3, 7}, {4, 1}, {5, 2}, {7, 4}, {8, 15}}},
      {99, 2, {{1, 7}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 6}, {8, 15}}},
      {-4, 2, {{1, 7}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 6}, {8, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    app.Store().SetInt("dayPassed", c.stored);
    NotificationScript& script = Create();
    EXPECT_EQ(app.Store().GetInt("dayPassed"), c.storedAfter);
    EXPECT_EQ(Days(), c.days);
    Destroy(script.Object());
    // Lets the destruction go through, so the next case does not start as a second copy beside a
    // living script.
    app.Frame(1.0 / 60.0);
  }
}

TEST_F(NotificationScriptTest, APauseReschedulesTheSameDaysAndASecondCopyAdvancesTheCounterThroughTheFirst) {
  NotificationScript& first = Create();
  clock->Advance(3600.0);
  app.Pause(true);
  EXPECT_EQ(first.dayCount, 1);
  EXPECT_EQ(Days().size(), 7u);
  // Seven days from 13:00, not 12:00: the pause counted afresh from the moment it happened.
  EXPECT_EQ(NotificationScript::Instance->Service().PendingList().front().due,
            *ParseRoundTrip("2024-05-08T13:00:00.0000000+02:00"));
  app.Pause(false);
  Create();
  app.Frame(1.0 / 60.0);
  EXPECT_EQ(NotificationScript::Instance, &first);
  EXPECT_EQ(first.dayCount, 2);
  // The store holds the day for the next start, one ahead of dayCount.
  EXPECT_EQ(app.Store().GetInt("dayPassed"), 3);
  EXPECT_EQ(Days().size(), 7u);
}

TEST_F(NotificationScriptTest, DueRemindersAreShownOnlyOnceThePlayerAllowedThem) {
  Create();
  clock->Advance(86'400.0 + 1);
  Seconds(1.1);
  EXPECT_TRUE(presenter.shown.empty()) << "never asked: nothing is shown";
  // The reminder was delivered although it was not shown; the two are tracked apart.
  ASSERT_EQ(NotificationScript::Instance->Service().DeliveredList().Size(), 1u);

  NotificationScript::ToggleReminders();  // the settings switch
  EXPECT_EQ(presenter.asked, 1);
  presenter.permission = NotificationPresenter::Permission::Granted;
  EXPECT_TRUE(NotificationScript::RemindersShown());
  clock->Advance(86'400.0);
  Seconds(1.1);
  // Just the second day's text: the one that fell due before permission is not shown late.
  EXPECT_EQ(presenter.shown, (std::vector<std::string>{"Tap and hire more workers to build your masterpiece."}));

  NotificationScript::ToggleReminders();
  EXPECT_FALSE(NotificationScript::RemindersShown());
  clock->Advance(86'400.0);
  Seconds(1.1);
  EXPECT_EQ(presenter.shown.size(), 1u);
  // Switching off again asks for no permission, so the count stays at 1.
  EXPECT_EQ(presenter.asked, 1);
}

}  // namespace
}  // namespace kindling
