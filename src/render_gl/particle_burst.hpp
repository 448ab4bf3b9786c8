#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/render/particle_system.hpp"

namespace kindling {

struct ParticleSprite {
  Vec3 position;
  float size = 0;
  Color color;
};

// Where a system's particles are now. Only timing is simulated elsewhere, so each particle's
// path is a fixed function of its burst and number: the same system looks the same on every
// run. Writes at most `limit` sprites into `out` (cleared first); keeps its capacity.
void CollectParticles(const ParticleSystem& system, Vec3 origin, std::uint32_t seed, std::size_t limit,
                      std::vector<ParticleSprite>& out);

}  // namespace kindling
