#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/sequence/coroutine_compat.hpp"

namespace kindling {

// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind { None, GameTime, RealTime, Frame, Until };
  Kind kind = Kind::None;
  double until = 0;           // GameTime / RealTime: the clock value to reach
  std::uint64_t frame = 0;    // Frame: resume on or after this frame
  std::function<bool()> predicate;
};

// A timed sequence: a coroutine a component starts with StartSequence and that awaits
// WaitFor, WaitRealtime, NextFrame or WaitUntil. Frames come from a pool, so starting
// sequences in steady state does not touch the heap.
class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
  Sequence& operator=(Sequence&&) = delete;
  ~Sequence() {
    if (_handle) _handle.destroy();
  }
  Handle Release() {
    Handle h = _handle;
    _handle = nullptr;
    return h;
  }

 private:
  explicit Sequence(Handle handle) : _handle(handle) {}
  Handle _handle;
};

namespace detail {
double SequenceGameTime();
double SequenceRealTime();
std::uint64_t SequenceFrame();

struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Game time: stands still at time scale 0.
inline detail::WaitAwaiter WaitFor(double seconds) {
  return {{SequenceWait::Kind::GameTime, detail::SequenceGameTime() + seconds, 0, {}}};
}
inline detail::WaitAwaiter WaitRealtime(double seconds) {
  return {{SequenceWait::Kind::RealTime, detail::SequenceRealTime() + seconds, 0, {}}};
}
inline detail::WaitAwaiter NextFrame() { return {{SequenceWait::Kind::Frame, 0, detail::SequenceFrame() + 1, {}}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{SequenceWait::Kind::Until, 0, 0, std::move(predicate)}};
}

}  // namespace kindling
