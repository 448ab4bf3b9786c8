/*
 * Schedules local reminders and, while the game runs, checks once a second for those that have
 * come due. A stored counter from 1 to 7 sets dayCount, which gives the delay of each weekly text;
 * it moves on with each Restart, not with the calendar. LocalNotifications holds what is pending,
 * and KeepForLater copies that list to the presenter, but only while the player's switch and the
 * platform's permission both allow it.
 */
#include "services/notification_script.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/services/notification_presenter.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

// Due reminders are looked for once a real second.
constexpr double kCheckEverySeconds = 1.0;

}  // namespace

void NotificationScript::OnCreated() {
  // A second copy restarts the first, which also moves the day counter on, and leaves before it
  // touches Instance.
  if (Instance && Instance != this) {
    Instance->Restart();
    Destroy(Object());
    return;
  }
  Instance = this;
  Restart();
}

void NotificationScript::OnDestroyed() {
  if (Instance == this) Instance = nullptr;
}

void NotificationScript::Restart() {
  _service.CancelAll();
  // Must come before scheduling, because Notification_Status works out its delays from dayCount.
  SavingAndReadingDays();
  Notification_Status();
}

void NotificationScript::SavingAndReadingDays() {
  SettingsStore& store = App::Current().Store();
  dayCount = store.GetInt(kDayPassedKey, 1);
  // A counter outside the week would give reminders in the past.
  if (dayCount < 1 || dayCount > 7) {
    Log::Warning("stored dayPassed " + std::to_string(dayCount) + " is not a day of the week; 1 is used");
    dayCount = 1;
  }
  // The store gets the day for the next Restart while dayCount keeps the current one: a stored 3
  // is used as 3 and leaves 4, a 7 leaves 1.
  store.SetInt(kDayPassedKey, dayCount < 7 ? dayCount + 1 : 1);
  store.Save();
}

void NotificationScript::Notification_Status() {
  Log::Info("Push notifications are called");
  for (const Reminder& reminder : kReminders) {
    // Gives 1 to 7 days ahead. With dayCount 3, base day 5 is 2 days off, while base day 3 gives 0
    // and so becomes 3 + 7 - 3 = 7.
    int days = reminder.baseDay - dayCount;
    if (days < 1) days = reminder.baseDay + 7 - dayCount;
    // The product is taken in int: at most 7 * 86,400,000 = 604,800,000, which fits 32 bits. From
    // 25 days on it would overflow before the widening.
    OneTimeWithActions(reminder.id, kProductName, static_cast<std::int64_t>(days * static_cast<int>(kDayMs)), reminder.text);
  }
  OneTimeWithActions(kWorriedId, kProductName, kWorriedDelayMs, kWorriedText);
  KeepForLater();
}

// What is pending is also what should reach the player if the game is closed before it is due.
void NotificationScript::KeepForLater() {
  NotificationPresenter* presenter = NotificationPresenter::Current;
  if (!presenter) return;
  std::vector<NotificationPresenter::Later> later;
  if (RemindersShown()) {
    for (const LocalNotifications::Pending& p : _service.PendingList()) {
      // The presenter gets a Unix time in milliseconds, not a delay: ticks since the epoch,
      // divided by the ticks in a millisecond.
      later.push_back({p.title, p.text, (p.due.UtcTicks() - DateTime::kUnixEpochTicks) / (DateTime::kTicksPerSecond / 1000)});
    }
  }
  presenter->KeepForLater(later);
}

void NotificationScript::OneTimeWithActions(int id, std::string_view title, std::int64_t miliSeconds,
                                            std::string_view message) {
  _service.Schedule(id, std::string(title), std::string(message), miliSeconds, App::Current().Wall().Now());
}

// The day counter stays put here; the same ids are scheduled again with delays counted from the
// current wall time.
void NotificationScript::OnAppPause(bool /*paused*/) {
  Log::Info("notification application pause");
  Notification_Status();
}

void NotificationScript::OnAppQuit() {
  Log::Info("notification application quit");
  Notification_Status();
}

void NotificationScript::OnFrame() {
  App& app = App::Current();
  if (app.clock.RealTime() < _nextCheck) return;
  // Counted from now, so a long stall leads to one check and not a burst.
  _nextCheck = app.clock.RealTime() + kCheckEverySeconds;
  _service.DeliverDue(app.Wall().Now(), NotificationPresenter::Current, RemindersShown());
}

bool NotificationScript::RemindersShown() {
  const NotificationPresenter* presenter = NotificationPresenter::Current;
  return presenter && presenter->GetPermission() == NotificationPresenter::Permission::Granted &&
         App::Current().Store().GetInt(kRemindersKey, 1) != 0;
}

void NotificationScript::ToggleReminders() {
  SettingsStore& store = App::Current().Store();
  // Goes by what the player gets, not by the stored switch. With no stored value the switch reads
  // as 1, yet if permission was not asked this press takes the other branch, stores 1 and asks.
  if (RemindersShown()) {
    store.SetInt(kRemindersKey, 0);
  } else {
    store.SetInt(kRemindersKey, 1);
    NotificationPresenter* presenter = NotificationPresenter::Current;
    if (!presenter) {
      Log::Info("reminders: nothing here can show them");
    } else if (presenter->GetPermission() == NotificationPresenter::Permission::NotAsked) {
      presenter->RequestPermission();
    } else if (presenter->GetPermission() == NotificationPresenter::Permission::Denied) {
      Log::Info("reminders: notifications are blocked for this game");
    }
  }
  store.Save();
  if (Instance) Instance->KeepForLater();
}

void NotificationScript::Describe(nlohmann::json& out) const {
  out["dayCount"] = dayCount;
  out["remindersShown"] = RemindersShown();
  nlohmann::json pending = nlohmann::json::array();
  for (const LocalNotifications::Pending& p : _service.PendingList()) {
    pending.push_back({{"id", p.id}, {"title", p.title}, {"text", p.text}, {"delayMs", p.delayMs}, {"due", FormatRoundTrip(p.due)}});
  }
  out["pending"] = std::move(pending);
  nlohmann::json delivered = nlohmann::json::array();
  for (const LocalNotifications::Delivered& d : _service.DeliveredList().Items()) {
    delivered.push_back({{"id", d.id}, {"text", d.text}, {"at", FormatRoundTrip(d.at)}, {"shown", d.shown}});
  }
  out["delivered"] = std::move(delivered);
}

}  // namespace kindling
