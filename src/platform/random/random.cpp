#include "platform/random/random.hpp"

#include <algorithm>

namespace kindling {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::Seed(std::uint64_t seed) {
  // splitmix64 never yields an all-zero state from any seed, the one state xoshiro cannot leave.
  std::uint64_t a = SplitMix64(seed);
  std::uint64_t b = SplitMix64(seed);
  _state[0] = static_cast<std::uint32_t>(a);
  _state[1] = static_cast<std::uint32_t>(a >> 32);
  _state[2] = static_cast<std::uint32_t>(b);
  _state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextUint() {
  const std::uint32_t result = RotateLeft(_state[1] * 5, 7) * 9;
  const std::uint32_t t = _state[1] << 9;
  _state[2] ^= _state[0];
  _state[3] ^= _state[1];
  _state[1] ^= _state[2];
  _state[0] ^= _state[3];
  _state[2] ^= t;
  _state[3] = RotateLeft(_state[3], 11);
  return result;
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
  return static_cast<float>(NextUint() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Lemire's multiply-and-reject: unbiased for every span, one draw almost always.
  std::uint64_t product = static_cast<std::uint64_t>(NextUint()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUint()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float maxInclusive) {
  // 24 bits over 2^24 - 1 steps reach both ends; the sum is done in double and then held inside
  // the ends, since rounding to float could step just past one.
  const double t = static_cast<double>(NextUint() >> 8) / 16777215.0;
  const double value = static_cast<double>(min) + (static_cast<double>(maxInclusive) - min) * t;
  const float low = std::min(min, maxInclusive);
  const float high = std::max(min, maxInclusive);
  return std::clamp(static_cast<float>(value), low, high);
}

}  // namespace kindling
