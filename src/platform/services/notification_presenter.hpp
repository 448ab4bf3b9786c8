#pragma once
#include <string_view>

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

 protected:
  ~NotificationPresenter() = default;
};

// The platform's presenter.
NotificationPresenter& SystemNotificationPresenter();

}  // namespace kindling
