/*
 * Runs coroutines and named calls for components, both kept in reusable slots. Start and AddCall
 * fill a slot, and Resume then steps the sequences that are due, makes the calls that are due, and
 * recycles finished call slots. Sequence slots are freed by Finish as soon as their coroutine is
 * destroyed. The counts kept on each owner must match its live entries, because the functions that
 * stop, cancel or look up use a zero count to return early.
 */
#include "platform/sequence/scheduler.hpp"

#include <cstring>

#include "platform/scene/component.hpp"
#include "platform/time/clock.hpp"

namespace kindling {
namespace {
// Durations arrive as floats; a due time a float rounding away counts as reached.
constexpr double kDueTolerance = 1e-6;

// Equal pointers settle it without reading the text, and two null names match.
bool SameName(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }
}  // namespace

Scheduler::~Scheduler() { Clear(); }

template <class Entry>
Entry& Scheduler::FreeSlot(std::deque<Entry>& entries, std::vector<std::size_t>& free) {
  // Takes the most recently freed slot. It still holds old values, so the caller must overwrite
  // the whole entry.
  if (!free.empty()) {
    std::size_t index = free.back();
    free.pop_back();
    return entries[index];
  }
  return entries.emplace_back();
}

void Scheduler::Start(Component& owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return;
  // Must predict the slot FreeSlot picks: the back of the free list, or the new end of the deque.
  std::size_t index = _freeSequences.empty() ? _sequences.size() : _freeSequences.back();
  Running& entry = FreeSlot(_sequences, _freeSequences);
  // The pass number keeps a Resume under way from stepping it again: started in pass 7, it is
  // marked 8 and skipped until then.
  entry = Running{h, Handle<Component>(&owner), false, false, _pass + 1};
  // Counted before the first step, because a sequence that ends in that step is uncounted by
  // Finish.
  ++owner._sequenceCount;
  Step(index);
}

void Scheduler::Step(std::size_t index) {
  Running& entry = _sequences[index];
  // Tells StopOwnedBy that this coroutine is executing. Destroying one that is not suspended is
  // undefined behaviour, so it is only flagged and finished below.
  entry.running = true;
  entry.coroutine.resume();
  entry.running = false;
  if (entry.stopped || entry.coroutine.done()) Finish(index);
}

void Scheduler::Finish(std::size_t index) {
  Running& entry = _sequences[index];
  // A null coroutine marks a free slot; returning here keeps its index from entering the free list
  // twice.
  if (!entry.coroutine) return;
  entry.coroutine.destroy();
  entry.coroutine = nullptr;
  entry.stopped = true;
  if (Component* owner = entry.owner.Get()) --owner->_sequenceCount;
  entry.owner.Reset();
  _freeSequences.push_back(index);
}

void Scheduler::StopOwnedBy(const Component& owner) {
  if (owner._sequenceCount == 0) return;
  for (std::size_t i = 0; i < _sequences.size(); ++i) {
    Running& entry = _sequences[i];
    if (!entry.coroutine || entry.owner.Get() != &owner) continue;
    // A sequence that switches its own object off is destroyed once it suspends.
    if (entry.running) {
      entry.stopped = true;
    } else {
      Finish(i);
    }
  }
}

void Scheduler::AddCall(Component& owner, const char* name, double due, double every, std::function<void()> call) {
  Call& c = FreeSlot(_calls, _freeCalls);
  // Only the name's pointer is stored, so the text must outlive the call. Writing the whole entry
  // also resets `recycled` for a reused slot.
  c = Call{Handle<Component>(&owner), name, due, every, std::move(call), false, _pass + 1};
  ++owner._callCount;
}

void Scheduler::CancelCalls(const Component& owner, const char* name) {
  if (owner._callCount == 0) return;
  for (std::size_t i = 0; i < _calls.size(); ++i) {
    Call& c = _calls[i];
    if (c.done || c.owner.Get() != &owner || (name != nullptr && !SameName(c.name, name))) continue;
    // Only marks the entry; its function and slot are released at the end of Resume.
    c.done = true;
    --const_cast<Component&>(owner)._callCount;
  }
}

// Unlike in CancelCalls, a null name is no wildcard here and matches only calls stored with a null
// name.
bool Scheduler::IsCallPending(const Component& owner, const char* name) const {
  if (owner._callCount == 0) return false;
  for (const Call& c : _calls) {
    if (!c.done && c.owner.Get() == &owner && SameName(c.name, name)) return true;
  }
  return false;
}

bool Scheduler::IsDue(const SequenceWait& wait, const Clock& clock) {
  switch (wait.kind) {
    case SequenceWait::Kind::None: return true;
    // A wait until 2.5 is over from 2.499999 on.
    case SequenceWait::Kind::GameTime: return clock.Time() >= wait.until - kDueTolerance;
    case SequenceWait::Kind::RealTime: return clock.RealTime() >= wait.until - kDueTolerance;
    case SequenceWait::Kind::Frame: return clock.FrameCount() >= wait.frame;
    // A missing predicate counts as met; otherwise it is asked again on each pass until it returns
    // true.
    case SequenceWait::Kind::Until: return !wait.predicate || wait.predicate();
  }
  return true;
}

void Scheduler::Resume(const Clock& clock) {
  // Raised first, so entries added since the last pass, marked one higher, now qualify.
  ++_pass;
  // The size is read on each turn because a step may append entries; the pass check skips those.
  for (std::size_t i = 0; i < _sequences.size(); ++i) {
    Running& entry = _sequences[i];
    if (!entry.coroutine || entry.pass > _pass) continue;
    Component* owner = entry.owner.Get();
    // An inactive owner ends its sequence for good rather than pausing it. The calls below need
    // only an owner that still exists.
    if (!owner || !owner->IsActive()) {
      Finish(i);
      continue;
    }
    if (IsDue(entry.coroutine.promise().wait, clock)) Step(i);
  }

  for (std::size_t i = 0; i < _calls.size(); ++i) {
    Call* c = &_calls[i];
    if (c->done || c->pass > _pass) continue;
    Component* owner = c->owner.Get();
    if (!owner) {
      c->done = true;
      continue;
    }
    if (clock.Time() < c->due - kDueTolerance) continue;
    if (c->every > 0) {
      // Due at 1.0 every 0.5 and reached at 1.2, it is next due at 1.5, not 1.7. It runs at most
      // once per pass, so after a long frame it catches up over the following passes.
      c->due += c->every;  // keeps the overshoot
      c->call();
    } else {
      // Done before the call, so the call may start the same name again.
      c->done = true;
      --owner->_callCount;
      c->call();
    }
  }
  // Slots are recycled only here: a cancelled call may be the one that is running.
  for (std::size_t i = 0; i < _calls.size(); ++i) {
    Call& c = _calls[i];
    if (!c.done || c.recycled) continue;
    // Frees whatever the function captured, without waiting for the slot to be reused.
    c.call = nullptr;
    // Keeps later passes from adding the same index to the free list again.
    c.recycled = true;
    _freeCalls.push_back(i);
  }
}

void Scheduler::Clear() {
  // Finish destroys the coroutine frames and lowers the owners' counts, which clearing the deque
  // alone would not do.
  for (std::size_t i = 0; i < _sequences.size(); ++i) Finish(i);
  for (Call& c : _calls) {
    if (c.done) continue;
    if (Component* owner = c.owner.Get()) --owner->_callCount;
  }
  _sequences.clear();
  _calls.clear();
  _freeSequences.clear();
  _freeCalls.clear();
}

std::size_t Scheduler::RunningSequences() const {
  std::size_t n = 0;
  // Finished slots stay in the deque with a null coroutine, so its size would count too many.
  for (const Running& r : _sequences) n += r.coroutine ? 1 : 0;
  return n;
}

std::size_t Scheduler::PendingCalls() const {
  std::size_t n = 0;
  for (const Call& c : _calls) n += c.done ? 0 : 1;
  return n;
}

}  // namespace kindling
