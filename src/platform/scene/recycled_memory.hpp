#pragma once
#include <cstddef>
#include <new>
#include <vector>

namespace kindling {

// Memory for scene objects and components. A freed block goes on a list for its size and the
// next block of that size is taken from there, so a scene loaded after one at least as big
// allocates nothing for them: the lists are pools as large as the largest scene so far. Blocks
// are never handed back to the heap. Each thread keeps its own lists.
class RecycledMemory {
 public:
  // Sizes up to kFine come in steps of kGrain, bigger ones in powers of two up to kLargest;
  // bigger blocks still go to the heap and back.
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kFine = 2048;
  static constexpr std::size_t kLargest = std::size_t{1} << 20;

  static void* Take(std::size_t size);
  static void Give(void* block, std::size_t size) noexcept;
  // Blocks waiting on this thread's lists (for tests and the state report).
  static std::size_t Waiting();
};

// A class whose objects are made from recycled memory (ordinary alignment; over-aligned types
// go to the heap as before).
struct RecycledAllocation {
  static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
  static void operator delete(void* block, std::size_t size) noexcept { RecycledMemory::Give(block, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  // The unsized form: clang has no sized, aligned delete without -fsized-deallocation.
  static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept { ::operator delete(block, align); }
};

// The same memory for a container's elements (of ordinary alignment).
template <class T>
struct RecycledAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  RecycledAllocator() = default;
  template <class U>
  RecycledAllocator(const RecycledAllocator<U>&) {}  // NOLINT(google-explicit-constructor): rebinding

  T* allocate(std::size_t n) { return static_cast<T*>(RecycledMemory::Take(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { RecycledMemory::Give(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const RecycledAllocator<U>&) const {
    return true;
  }
};

template <class T>
using RecycledVector = std::vector<T, RecycledAllocator<T>>;

}  // namespace kindling
