#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/services/local_notifications.hpp"

namespace kindling {

// The reminders that call the player back while the game is not played: six texts spread
// over the coming week by a rotating day counter, and a "worried" one fifteen days ahead.
// Scheduled anew at every creation (after cancelling the pending ones) and on every pause,
// resume and quit. App-wide; a later copy reschedules through the first and removes itself.
class NotificationScript : public Component {
 public:
  static inline NotificationScript* Instance = nullptr;

  // Store keys: the day counter (1 to 7), and the player's reminders switch (0 = off).
  static constexpr const char* kDayPassedKey = "dayPassed";
  static constexpr const char* kRemindersKey = "RemindersOn";
  static constexpr const char* kProductName = "Kindling";
  static constexpr std::int64_t kDayMs = 86'400'000;
  static constexpr int kWorriedId = 8;
  static constexpr std::int64_t kWorriedDelayMs = 1'296'000'000;  // 15 days
  static constexpr const char* kWorriedText = "No visits lately. Is everything okay? Your workers are getting worried about you.";

  struct Reminder {
    int id;
    int baseDay;
    const char* text;
  };
  static constexpr std::array<Reminder, 6> kReminders{{
      {1, 1, "Let's build a masterpiece!"},
      {2, 2, "Crafting is an art. Do you think you are up to the challenge?"},
      {3, 3, "Tap and hire more workers to build your masterpiece."},
      {4, 4, "These workers need your supervision! Come back, boss!"},
      {5, 5, "Your business is booming, boss. Please come back!"},
      {7, 7, "Workers are getting lazy. Lead them and be a master crafter."},
  }};

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

  void SavingAndReadingDays();
  void Notification_Status();
  void OneTimeWithActions(int id, std::string_view title, std::int64_t miliSeconds, std::string_view message);

  // Whether due reminders are shown: the player's switch is on and the platform may show them.
  static bool RemindersShown();
  // The settings switch: off when shown; otherwise on, asking the browser's permission first
  // when it was never asked.
  static void ToggleReminders();

  const LocalNotifications& Service() const { return _service; }

  const char* DescribedName() const override { return "NotificationScript"; }
  void Describe(nlohmann::json& out) const override;

  int dayCount = 1;

 private:
  void Restart();
  // Hands the pending reminders to the presenter for when the game is closed (none while off).
  void KeepForLater();

  LocalNotifications _service;
  double _nextCheck = 0;
};

}  // namespace kindling
