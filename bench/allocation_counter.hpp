#pragma once
#include <cstdint>

namespace kindling::bench {
// Heap allocations made by this process so far (the benchmark binary replaces operator new).
std::uint64_t Allocations();
}  // namespace kindling::bench
