#include "platform/scene/recycled_memory.hpp"

#include <array>

namespace kindling {
namespace {

struct FreeBlock {
  FreeBlock* next;
};

// The number of bits `value` needs (0 for 0); written out, as not every standard library the
// game is built with has std::bit_width.
constexpr std::size_t BitWidth(std::size_t value) {
  std::size_t bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

constexpr std::size_t kFineClasses = RecycledMemory::kFine / RecycledMemory::kGrain;
constexpr std::size_t kFineBits = BitWidth(RecycledMemory::kFine) - 1;
constexpr std::size_t kClasses = kFineClasses + (BitWidth(RecycledMemory::kLargest) - 1 - kFineBits);

struct Lists {
  std::array<FreeBlock*, kClasses> heads{};
  std::size_t waiting = 0;
};

thread_local Lists t_lists;

// Under the address checker every block goes back to the heap, so a use after the end of an
// object is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

std::size_t ClassOf(std::size_t size) {
  if (size <= RecycledMemory::kFine) return (size + RecycledMemory::kGrain - 1) / RecycledMemory::kGrain - 1;
  return kFineClasses + (BitWidth(size - 1) - 1 - kFineBits);
}

std::size_t BlockSize(std::size_t sizeClass) {
  if (sizeClass < kFineClasses) return (sizeClass + 1) * RecycledMemory::kGrain;
  return RecycledMemory::kFine << (sizeClass - kFineClasses + 1);
}

}  // namespace

void* RecycledMemory::Take(std::size_t size) {
  if (!kRecycle || size == 0 || size > kLargest) return ::operator new(size == 0 ? 1 : size);
  const std::size_t sizeClass = ClassOf(size);
  FreeBlock*& head = t_lists.heads[sizeClass];
  if (FreeBlock* block = head) {
    head = block->next;
    --t_lists.waiting;
    return block;
  }
  return ::operator new(BlockSize(sizeClass));
}

void RecycledMemory::Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kRecycle || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = t_lists.heads[ClassOf(size)];
  head = new (block) FreeBlock{head};
  ++t_lists.waiting;
}

std::size_t RecycledMemory::Waiting() { return t_lists.waiting; }

}  // namespace kindling
