#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/scene/recycled_memory.hpp"

namespace kindling {

// Something a generation-checked Handle can point at. Each live Tracked owns a slot in one
// process-wide table; the slot's generation moves on when it is released, so old handles
// resolve to null instead of dangling. Its memory is recycled (scene objects and components).
class Tracked : public RecycledAllocation {
 public:
  Tracked();
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  std::uint32_t TrackSlot() const { return _slot; }
  std::uint32_t TrackGeneration() const { return _generation; }
  bool IsTracked() const { return _generation != 0; }

 protected:
  // Handles resolve to null from now on, even though the object itself still exists.
  void Untrack();

 private:
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

namespace detail {
Tracked* ResolveTracked(std::uint32_t slot, std::uint32_t generation);
}

// A reference that survives its target: Get() is null once the target is gone. Zero is null.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT: implicit on purpose, handles stand in for pointers
    if (target && target->IsTracked()) {
      _slot = target->TrackSlot();
      _generation = target->TrackGeneration();
    }
  }
  T* Get() const { return static_cast<T*>(detail::ResolveTracked(_slot, _generation)); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return _slot == o._slot && _generation == o._generation; }
  bool IsNull() const { return _generation == 0; }
  void Reset() { _slot = _generation = 0; }

 private:
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

}  // namespace kindling
