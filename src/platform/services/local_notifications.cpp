/*
 * Holds pending notifications unsorted and picks the earliest at delivery. Nothing here runs on a
 * timer: the caller passes in the current time, and what has come due moves to the delivered log.
 */
#include "platform/services/local_notifications.hpp"

#include <algorithm>

#include "platform/services/notification_presenter.hpp"

namespace kindling {

void LocalNotifications::Schedule(int id, std::string title, std::string text, std::int64_t delayMs, const DateTime& now) {
  std::erase_if(_pending, [id](const Pending& p) { return p.id == id; });
  // A delay of 1500 ms is due 1.5 seconds from now; a negative one counts as 0 and is due at once.
  const DateTime due = now.AddSeconds(static_cast<double>(std::max<std::int64_t>(delayMs, 0)) / 1000.0);
  _pending.push_back(Pending{id, std::move(title), std::move(text), delayMs, due});
}

void LocalNotifications::DeliverDue(const DateTime& now, NotificationPresenter* presenter, bool show) {
  while (true) {
    // Searched afresh each round because the erase below invalidates iterators. Among equal times
    // the one scheduled first wins.
    auto next = std::min_element(_pending.begin(), _pending.end(),
                                 [](const Pending& a, const Pending& b) { return a.due.UtcTicks() < b.due.UtcTicks(); });
    if (next == _pending.end() || next->due.UtcTicks() > now.UtcTicks()) return;
    const bool shown = show && presenter && presenter->Show(next->title, next->text);
    // Recorded before the erase, while next still points at the entry.
    _delivered.Add(Delivered{next->id, next->text, now, shown});
    _pending.erase(next);
  }
}

}  // namespace kindling
