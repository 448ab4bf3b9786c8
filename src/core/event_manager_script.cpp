/*
 * Keeps each event's listeners in a shared list that is copied, edited and swapped in, never
 * altered in place. Subscribe and Unsubscribe build a new list from the one Load gave them and
 * retry until Replace accepts it. Raise works on a snapshot outside the lock, so a listener may
 * itself subscribe or unsubscribe.
 */
#include "core/event_manager_script.hpp"

#include <algorithm>
#include <utility>

namespace kindling {

EventManagerScript::Event EventManagerScript::OnMoneyUpdated;
EventManagerScript::Event EventManagerScript::OnWellMoneyUpdated;

EventManagerScript::Event::ListPtr EventManagerScript::Event::Load() const {
  const std::lock_guard<std::mutex> lock(_swap);
  return _listeners;
}

// On failure `expected` receives the current list, so the caller rebuilds from that without
// loading again.
bool EventManagerScript::Event::Replace(ListPtr& expected, ListPtr next) {
  ListPtr replaced;  // released after unlocking
  {
    const std::lock_guard<std::mutex> lock(_swap);
    if (_listeners != expected) {
      expected = _listeners;
      return false;
    }
    replaced = std::exchange(_listeners, std::move(next));
  }
  return true;
}

void EventManagerScript::Event::Subscribe(MoneyUpdate listener) {
  if (!listener) return;
  ListPtr current = Load();
  for (;;) {
    auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
    next->push_back(listener);
    if (Replace(current, std::move(next))) return;
  }
}

void EventManagerScript::Event::Unsubscribe(MoneyUpdate listener) {
  ListPtr current = Load();
  for (;;) {
    if (!current) return;
    // Searching from the back finds the latest registration: with A, B, A and listener A the
    // distance to rend is 3, so index 2 is erased.
    const auto found = std::find(current->rbegin(), current->rend(), listener);
    if (found == current->rend()) return;
    ListPtr next;
    // An empty event holds no list, so raising it is a single null check.
    if (current->size() > 1) {
      auto rest = std::make_shared<List>(*current);
      rest->erase(rest->begin() + (std::distance(found, current->rend()) - 1));
      next = std::move(rest);
    }
    if (Replace(current, std::move(next))) return;
  }
}

// A listener removed during the raise is still called in this pass.
void EventManagerScript::Event::Raise() const {
  // Holding the snapshot keeps it alive even if a listener changes the subscriptions.
  const ListPtr listeners = Load();
  if (!listeners) return;
  for (const MoneyUpdate& listener : *listeners) listener();
}

std::size_t EventManagerScript::Event::ListenerCount() const {
  const ListPtr listeners = Load();
  return listeners ? listeners->size() : 0;
}

}  // namespace kindling
