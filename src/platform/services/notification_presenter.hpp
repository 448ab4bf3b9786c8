#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kindling {

// Shows a notification now, outside the game: the desktop's notification service, the
// browser's notification API. The apps install the platform's; headless there is none.
class NotificationPresenter {
 public:
  static inline NotificationPresenter* Current = nullptr;

  enum class Permission { NotAsked, Granted, Denied };
  virtual Permission GetPermission() const = 0;
  // Asks the player (the browser's own question); the answer shows in GetPermission() later.
  // Only ever called from a player's action.
  virtual void RequestPermission() = 0;
  virtual bool Show(std::string_view title, std::string_view text) = 0;

  // A reminder to show at `dueMs` (milliseconds since 1970, UTC) if the game is closed by then.
  struct Later {
    std::string title;
    std::string text;
    std::int64_t dueMs = 0;
  };
  // Whether reminders can reach the player while the game is closed (the browser's periodic
  // background sync, at times of its choosing); elsewhere they show only while it runs.
  virtual bool RemindsWhileClosed() const { return false; }
  // The reminders to show once the game is closed, replacing those given before.
  virtual void KeepForLater(const std::vector<Later>&) {}

 protected:
  ~NotificationPresenter() = default;
};

// The platform's presenter.
NotificationPresenter& SystemNotificationPresenter();

}  // namespace kindling
