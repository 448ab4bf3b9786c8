/*
 * Works out where a system's particles are from its age alone, keeping nothing between calls.
 * CollectParticles finds the bursts still alive and AddBurst places each particle by formula, with
 * random values hashed from the seed, the burst and the particle's number. The same input
 * therefore gives the same sprites.
 */
#include "render_gl/particle_burst.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kindling {
namespace {
constexpr float kGravity = 6.0f;
constexpr Color kConfetti[] = {{0.95f, 0.25f, 0.3f, 1}, {0.2f, 0.6f, 0.95f, 1}, {1.0f, 0.85f, 0.2f, 1},
                               {0.35f, 0.85f, 0.4f, 1}, {0.75f, 0.4f, 0.95f, 1}, {1.0f, 0.55f, 0.15f, 1}};

std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// The top 24 bits fit a float exactly, so the result is at least 0 and below 1. Hash turns 0 into
// 0; the added constant keeps a zero state from sticking.
float Unit(std::uint32_t& state) {
  state = Hash(state + 0x9e3779b9U);
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

void AddBurst(const ParticleSystem& s, Vec3 origin, std::uint32_t seed, std::int64_t burst, float age, std::size_t limit,
              std::vector<ParticleSprite>& out) {
  const float life = s.startLifetime;
  const float t = std::clamp(age / life, 0.0f, 1.0f);
  for (int i = 0; i < s.BurstCount() && out.size() < limit; ++i) {
    // Each Unit call moves the state on, so adding, dropping or reordering calls changes the
    // values that follow.
    std::uint32_t state = Hash(seed ^ Hash(static_cast<std::uint32_t>(burst) * 7919u + static_cast<std::uint32_t>(i)));
    // Up and out in a wide cone.
    const float angle = Unit(state) * 2.0f * std::numbers::pi_v<float>;
    // Between 0.35 and 1, so every particle starts upwards; `spread` makes the direction one unit
    // long, as 0.6 up goes with 0.8 sideways.
    const float up = 0.35f + 0.65f * Unit(state);
    const float spread = std::sqrt(1.0f - up * up);
    const Vec3 dir{std::cos(angle) * spread, up, std::sin(angle) * spread};
    const float speed = s.startSpeed * (0.5f + 0.5f * Unit(state));
    // Air drag slows them; gravity pulls them down.
    const float travelled = speed * age * (1.0f - 0.45f * t);
    Vec3 start = origin;
    if (s.startRadius > 0.0f) {
      // Evenly over the disc: the square root keeps the middle from crowding.
      const float at = Unit(state) * 2.0f * std::numbers::pi_v<float>;
      const float r = s.startRadius * std::sqrt(Unit(state));
      start += Vec3{std::cos(at) * r, 0.0f, std::sin(at) * r};
    }
    Vec3 p = start + dir * travelled;
    p.y -= 0.5f * kGravity * 0.3f * age * age;
    ParticleSprite sprite;
    sprite.position = p;
    sprite.size = s.startSize * (0.6f + 0.4f * Unit(state)) * (1.0f + (s.endSize - 1.0f) * t);
    sprite.color = s.manyColors ? kConfetti[Hash(state) % std::size(kConfetti)] : s.startColor;
    if (s.useEndColor && !s.manyColors) sprite.color = Lerp(sprite.color, s.endColor, t);
    // Fades slowly at first: 75% of the alpha is left at half the lifetime and none at its end.
    sprite.color.a *= 1.0f - t * t;
    out.push_back(sprite);
  }
}
}  // namespace

void CollectParticles(const ParticleSystem& system, Vec3 origin, std::uint32_t seed, std::size_t limit,
                      std::vector<ParticleSprite>& out) {
  out.clear();
  if (system.ParticleCount() == 0) return;
  const double now = system.AliveTime();
  const double life = system.startLifetime;
  if (!system.looping || system.duration <= 0) {
    AddBurst(system, origin, seed, 0, static_cast<float>(now), limit, out);
    return;
  }
  const double duration = system.duration;
  // Matches ParticleSystem::ParticleCount: bursts at 0, d, 2d, ... younger than the lifetime.
  const auto newest = static_cast<std::int64_t>(std::floor((now + 1e-6) / duration));
  // At 1.5 s, with a lifetime of 1.2 and a duration of 0.4, bursts 1 to 3 are alive, aged 1.1, 0.7
  // and 0.3. Older bursts go first, so at the limit the youngest lose out.
  const auto oldest = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((now + 1e-6 - life) / duration)) + 1);
  for (std::int64_t k = oldest; k <= newest; ++k) {
    AddBurst(system, origin, seed, k, static_cast<float>(now - static_cast<double>(k) * duration), limit, out);
  }
}

}  // namespace kindling
