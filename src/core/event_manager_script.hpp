#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace kindling {

// A listener of the money events: a plain function and the object it works on. The pair is the
// listener's identity, so the same pair unsubscribes it again, and calling one allocates nothing.
class MoneyUpdate {
 public:
  using Function = void (*)(void* context);

  constexpr MoneyUpdate(Function function, void* context = nullptr) : _function(function), _context(context) {}

  // A member function without arguments, e.g. MoneyUpdate::Bind<&GameplayScreen::UpdateMoney>(this).
  template <auto Method, class T>
  static MoneyUpdate Bind(T* object) {
    return MoneyUpdate(&CallMember<T, Method>, object);
  }

  void operator()() const { _function(_context); }
  explicit operator bool() const { return _function != nullptr; }
  friend bool operator==(const MoneyUpdate&, const MoneyUpdate&) = default;

 private:
  template <class T, auto Method>
  static void CallMember(void* object) {
    (static_cast<T*>(object)->*Method)();
  }

  Function _function;
  void* _context;
};

// Process-wide money notifications: whoever changes the player's money raises one, whoever shows
// money listens. Only static events; nothing needs an instance.
class EventManagerScript {
 public:
  // One event's listeners, in the order of subscription. The list is never changed in place: a
  // change builds a new list and swaps it in only if the list it started from is still current
  // (compare-and-swap, retried), so any thread may subscribe. A raise calls the list of that
  // moment and allocates nothing.
  class Event {
   public:
    // A listener subscribed twice is called twice. An empty listener is ignored.
    void Subscribe(MoneyUpdate listener);
    // Removes the most recent registration of exactly this listener; nothing if it has none.
    void Unsubscribe(MoneyUpdate listener);
    void Raise() const;
    std::size_t ListenerCount() const;

   private:
    using List = std::vector<MoneyUpdate>;
    using ListPtr = std::shared_ptr<const List>;
    ListPtr Load() const;
    bool Replace(ListPtr& expected, ListPtr next);

    // A shared_ptr cannot be swapped lock-free; the lock only covers copying or swapping the
    // pointer, never building a list or calling a listener.
    mutable std::mutex _swap;
    ListPtr _listeners;
  };

  // The player's money (or something shown beside it) changed.
  static Event OnMoneyUpdated;
  // One stick was paid; raised right after OnMoneyUpdated by the per-stick earning.
  static Event OnWellMoneyUpdated;

  static void MoneyUpdateCalled() { OnMoneyUpdated.Raise(); }
  static void WellMoneyUpdatedCalled() { OnWellMoneyUpdated.Raise(); }
};

}  // namespace kindling
