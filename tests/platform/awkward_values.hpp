#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kindling::testing {

inline float FloatFromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Floats a store must keep bit for bit although text formats and databases like to bend them:
// values a short print would round, negative zero, the smallest subnormal, the largest float,
// the infinities and two NaNs with payloads.
inline const float kAwkwardFloats[] = {0.1f,      1.0f / 3.0f, -0.0f, 1e-45f, 3.4028235e38f, INFINITY,
                                       -INFINITY, FloatFromBits(0x7fc00001u), FloatFromBits(0xffa00000u)};

}  // namespace kindling::testing
