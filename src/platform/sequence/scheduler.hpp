#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/scene/handle.hpp"
#include "platform/sequence/sequence.hpp"

namespace kindling {

class Clock;
class Component;

// Runs the timed sequences and the calls by name of every component, once per frame after
// OnFrame. Entries sit in deques that only grow, and finished slots are reused: a running
// sequence or call may start others without moving itself, and steady play does not allocate.
class Scheduler {
 public:
  ~Scheduler();

  // Runs the sequence up to its first wait at once.
  void Start(Component& owner, Sequence sequence);
  void StopOwnedBy(const Component& owner);

  void AddCall(Component& owner, const char* name, double due, double every, std::function<void()> call);
  void CancelCalls(const Component& owner, const char* name);  // nullptr: all of the owner's
  bool IsCallPending(const Component& owner, const char* name) const;

  void Resume(const Clock& clock);
  void Clear();
  std::size_t RunningSequences() const;
  std::size_t PendingCalls() const;

 private:
  struct Running {
    Sequence::Handle coroutine;
    Handle<Component> owner;
    bool running = false;
    bool stopped = true;
    std::uint64_t pass = 0;  // entries added during a pass wait for the next one
  };
  struct Call {
    Handle<Component> owner;
    const char* name;
    double due;
    double every;  // 0: once
    std::function<void()> call;
    bool done = true;
    std::uint64_t pass = 0;
    bool recycled = false;
  };
  static bool IsDue(const SequenceWait& wait, const Clock& clock);
  void Step(std::size_t index);
  void Finish(std::size_t index);
  template <class Entry>
  static Entry& FreeSlot(std::deque<Entry>& entries, std::vector<std::size_t>& free);

  std::deque<Running> _sequences;
  std::deque<Call> _calls;
  std::vector<std::size_t> _freeSequences;
  std::vector<std::size_t> _freeCalls;
  std::uint64_t _pass = 0;
};

}  // namespace kindling
