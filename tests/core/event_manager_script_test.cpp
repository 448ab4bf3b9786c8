/*
 * Tests the two static money events: the order of calls, listener identity, changes made during a
 * raise, and use from several threads. Listeners append a letter to a shared string, so one
 * comparison covers who was called, how often and in what order. The events outlive a test, so
 * whatever is subscribed has to be removed again; the fixture does this for its own three
 * recorders, and tests with other listeners remove those themselves.
 */
#include "core/event_manager_script.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kindling {
namespace {

using Event = EventManagerScript::Event;

struct Recorder {
  char name;
  std::string* heard;
  void Hear() { heard->push_back(name); }
};

class EventManagerScriptTest : public testing::Test {
 protected:
  // The events are process-wide: leave them as found.
  void TearDown() override { UnsubscribeAll(); }

  void UnsubscribeAll() {
    for (Event* event : {&EventManagerScript::OnMoneyUpdated, &EventManagerScript::OnWellMoneyUpdated}) {
      for (Recorder& r : recorders) {
        // One call removes at most one registration and does nothing when none is left. Four is
        // more than any test here leaves for one recorder, and the count check below reports
        // whatever remains.
        for (int i = 0; i < 4; ++i) event->Unsubscribe(Listener(r));
      }
      EXPECT_EQ(event->ListenerCount(), 0u);
    }
  }

  static MoneyUpdate Listener(Recorder& r) { return MoneyUpdate::Bind<&Recorder::Hear>(&r); }

  std::string heard;
  Recorder recorders[3] = {{'A', &heard}, {'B', &heard}, {'C', &heard}};
};

TEST_F(EventManagerScriptTest, RaisesRegistrationsInOrder) {
  // Each step: '+X' subscribes X, '-X' unsubscribes X; then one raise.
  const struct {
    const char* steps;
    const char* expected;
  } cases[] = {
      {"", ""},                // nobody listens: nothing happens
      {"+A+B", "AB"},
      {"+A+A", "AA"},          // registered twice, called twice
      {"+A+B+A-A", "AB"},      // removes the most recent registration
      {"+A-C", "A"},           // never subscribed: nothing changes
      {"-A", ""},
      {"+A-A+A", "A"},         // a screen switched off and on hears once
      {"+A+B-A-B", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    const std::string steps = c.steps;
    // Steps are read as pairs of a sign and a letter. Comparing i + 1 with the size, rather than i
    // with size() - 1, keeps the unsigned arithmetic from wrapping on an empty string.
    for (std::size_t i = 0; i + 1 < steps.size(); i += 2) {
      const MoneyUpdate listener = Listener(recorders[steps[i + 1] - 'A']);
      if (steps[i] == '+') {
        EventManagerScript::OnMoneyUpdated.Subscribe(listener);
      } else {
        EventManagerScript::OnMoneyUpdated.Unsubscribe(listener);
      }
    }
    heard.clear();
    EventManagerScript::MoneyUpdateCalled();
    // For "+A+B+A-A" the list grows to A, B, A and then loses its last A, giving "AB". Removing
    // the first A instead would give "BA".
    EXPECT_EQ(heard, c.expected);
    UnsubscribeAll();
  }
}

TEST_F(EventManagerScriptTest, ListenerIdentityIsFunctionAndObject) {
  // Shares its function with recorder A but is another object, so removing A must leave this one
  // registered.
  Recorder other{'a', &heard};
  EventManagerScript::OnMoneyUpdated.Subscribe(Listener(recorders[0]));
  EventManagerScript::OnMoneyUpdated.Subscribe(Listener(other));
  EventManagerScript::OnMoneyUpdated.Unsubscribe(Listener(recorders[0]));
  EventManagerScript::OnMoneyUpdated.Subscribe(MoneyUpdate(nullptr));  // ignored, never called
  EventManagerScript::MoneyUpdateCalled();
  EXPECT_EQ(heard, "a");
  // This recorder is a local unknown to UnsubscribeAll, so it has to go before it leaves scope or
  // the event would keep a dangling pointer.
  EventManagerScript::OnMoneyUpdated.Unsubscribe(Listener(other));
}

TEST_F(EventManagerScriptTest, EventsAreSeparate) {
  EventManagerScript::OnMoneyUpdated.Subscribe(Listener(recorders[0]));
  EventManagerScript::OnWellMoneyUpdated.Subscribe(Listener(recorders[1]));
  EventManagerScript::WellMoneyUpdatedCalled();
  EXPECT_EQ(heard, "B");
  EventManagerScript::MoneyUpdateCalled();
  EXPECT_EQ(heard, "BA");
}

// A listener that changes the subscriptions while it is being called.
struct Rewirer {
  std::string* heard;
  MoneyUpdate drop;
  MoneyUpdate add;
  void Hear() {
    heard->push_back('R');
    EventManagerScript::OnMoneyUpdated.Unsubscribe(drop);
    // Removes its own registration in the middle of its own call, so the next raise no longer
    // reaches it.
    EventManagerScript::OnMoneyUpdated.Unsubscribe(MoneyUpdate::Bind<&Rewirer::Hear>(this));
    EventManagerScript::OnMoneyUpdated.Subscribe(add);
  }
};

TEST_F(EventManagerScriptTest, RaiseCallsTheListenersOfThatMoment) {
  Rewirer rewirer{&heard, Listener(recorders[1]), Listener(recorders[2])};
  EventManagerScript::OnMoneyUpdated.Subscribe(Listener(recorders[0]));
  EventManagerScript::OnMoneyUpdated.Subscribe(MoneyUpdate::Bind<&Rewirer::Hear>(&rewirer));
  EventManagerScript::OnMoneyUpdated.Subscribe(Listener(recorders[1]));
  EventManagerScript::MoneyUpdateCalled();
  EXPECT_EQ(heard, "ARB");  // B was removed during the raise but was registered when it began; C was not
  heard.clear();
  EventManagerScript::MoneyUpdateCalled();
  // The list went from A, R, B to A, C: the first raise dropped B and the rewirer and appended C
  // at the end.
  EXPECT_EQ(heard, "AC");
}

struct Counter {
  std::atomic<int> calls{0};
  void Hear() { calls.fetch_add(1, std::memory_order_relaxed); }
};

TEST_F(EventManagerScriptTest, SubscriptionsFromManyThreadsAreNeverLost) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 300;
  // Sized once and never grown, because the listeners hold the addresses of its elements and an
  // atomic member cannot be moved.
  std::vector<Counter> counters(kThreads);
  std::atomic<bool> stop{false};
  // The main thread keeps raising while the others churn their registrations.
  std::thread raiser([&] {
    while (!stop.load()) EventManagerScript::MoneyUpdateCalled();
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const MoneyUpdate listener = MoneyUpdate::Bind<&Counter::Hear>(&counters[t]);
      // Each round adds two registrations and removes one, so 300 rounds leave 300. The 299
      // removals afterwards bring that down to one per thread, eight in total.
      for (int i = 0; i < kRounds; ++i) {
        EventManagerScript::OnMoneyUpdated.Subscribe(listener);
        EventManagerScript::OnMoneyUpdated.Subscribe(listener);
        EventManagerScript::OnMoneyUpdated.Unsubscribe(listener);
      }
      for (int i = 0; i < kRounds - 1; ++i) EventManagerScript::OnMoneyUpdated.Unsubscribe(listener);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The raiser is stopped after the workers have been joined, so raises can overlap their changes
  // right up to the end.
  stop = true;
  raiser.join();

  // Each thread is left with exactly one registration.
  ASSERT_EQ(EventManagerScript::OnMoneyUpdated.ListenerCount(), static_cast<std::size_t>(kThreads));
  // Discards the calls made by the raiser, so that the single raise below must bring each counter
  // to exactly 1.
  for (Counter& counter : counters) counter.calls = 0;
  EventManagerScript::MoneyUpdateCalled();
  for (Counter& counter : counters) EXPECT_EQ(counter.calls.load(), 1);
  for (Counter& counter : counters) EventManagerScript::OnMoneyUpdated.Unsubscribe(MoneyUpdate::Bind<&Counter::Hear>(&counter));
}

}  // namespace
}  // namespace kindling
