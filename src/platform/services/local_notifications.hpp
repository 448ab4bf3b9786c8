#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/recent_log.hpp"
#include "platform/time/date_time.hpp"

namespace kindling {

class NotificationPresenter;

// The device's local notifications: one-time notifications by identifier after a delay,
// cancelled all at once. A notification scheduled again under the same identifier replaces
// the pending one. Due ones are delivered while the game runs, through a presenter when there
// is one (and it may show them), else only recorded.
class LocalNotifications {
 public:
  struct Pending {
    int id = 0;
    std::string title;
    std::string text;
    std::int64_t delayMs = 0;
    DateTime due;
  };
  struct Delivered {
    int id = 0;
    std::string text;
    DateTime at;
    bool shown = false;  // a presenter showed it
  };

  void Schedule(int id, std::string title, std::string text, std::int64_t delayMs, const DateTime& now);
  void CancelAll() { _pending.clear(); }
  // Delivers, in order of their time, the notifications due at `now`. `presenter` null or
  // `show` false only records them.
  void DeliverDue(const DateTime& now, NotificationPresenter* presenter, bool show);

  const std::vector<Pending>& PendingList() const { return _pending; }
  const RecentLog<Delivered, 16>& DeliveredList() const { return _delivered; }

 private:
  std::vector<Pending> _pending;
  RecentLog<Delivered, 16> _delivered;
};

}  // namespace kindling
