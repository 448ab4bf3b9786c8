/*
 * Gives sequences their frame memory, their error handling and their view of the clock. Coroutine
 * frames come from free lists by size and return there when destroyed, so repeated sequences
 * seldom reach the heap. The clock functions read the current App.
 */
#include "platform/sequence/sequence.hpp"

#include <array>
#include <exception>
#include <new>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {
// Free lists by 64-byte size class; frames of a sequence are reused when it ends.
constexpr std::size_t kClass = 64;
// Class 31 is the largest one pooled, so frames above 31 * 64 = 1984 bytes go straight to the
// heap.
constexpr std::size_t kClasses = 32;

struct FramePool {
  std::array<std::vector<void*>, kClasses> lists;
  ~FramePool() {
    for (auto& list : lists)
      for (void* frame : list) ::operator delete(frame);
  }
};

std::array<std::vector<void*>, kClasses>& FreeFrames() {
  static FramePool pool;
  return pool.lists;
}
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  // Rounds up to whole classes: 100 bytes give (100 + 63) / 64 = 2, a block of 128.
  const std::size_t index = (size + kClass - 1) / kClass;
  if (index >= kClasses) return ::operator new(size);
  auto& list = FreeFrames()[index];
  if (!list.empty()) {
    void* frame = list.back();
    list.pop_back();
    return frame;
  }
  // Allocates the full class size, so the block can later serve any frame of that class.
  return ::operator new(index * kClass);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) {
  // Must round exactly as operator new does, or a frame would land in a list for larger ones.
  const std::size_t index = (size + kClass - 1) / kClass;
  if (index >= kClasses) {
    ::operator delete(frame);
    return;
  }
  FreeFrames()[index].push_back(frame);
}

void Sequence::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception being handled, only to learn its type. It goes no further, so the
    // coroutine moves on to its final suspend.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("sequence stopped by an error: ") + e.what());
  } catch (...) {
    Log::Error("sequence stopped by an unknown error");
  }
}

namespace detail {
double SequenceGameTime() { return App::Current().clock.Time(); }
double SequenceRealTime() { return App::Current().clock.RealTime(); }
std::uint64_t SequenceFrame() { return App::Current().clock.FrameCount(); }
}  // namespace detail

}  // namespace kindling
