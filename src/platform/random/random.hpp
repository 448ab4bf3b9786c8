#pragma once
#include <cstdint>

namespace kindling {

// The game's random numbers: the same seed gives the same numbers on every platform and
// standard library, which the std distributions do not promise (xoshiro128** seeded by
// splitmix64; no allocation, cheap to copy).
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint32_t NextUint();
  // In [0, 1).
  float Value();
  // In [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // In [min, maxInclusive], either way round.
  float Range(float min, float maxInclusive);

 private:
  std::uint32_t _state[4];
};

}  // namespace kindling
