/*
 * Steps a particle system through time and checks the sprites collected from it: how many there
 * are, where they lie and how they fade. Collecting takes the system, an origin, a seed and a
 * limit, and refills the caller's vector, so the same inputs can be collected again and compared.
 */
#include <gtest/gtest.h>

#include "render_gl/particle_burst.hpp"

namespace kindling {
namespace {

TEST(ParticleBurstTest, DrawsExactlyTheParticlesTheSystemCountsAlive) {
  ParticleSystem system;
  system.emissionCount = 6;
  system.startLifetime = 1.0f;
  std::vector<ParticleSprite> sprites;
  for (bool looping : {false, true}) {
    system.looping = looping;
    system.duration = 0.3f;
    system.Play();
    // A hundred frames last about 1.67 s, longer than the 0.3 s duration plus the 1 s lifetime, so
    // the run without looping is followed until its particles are gone.
    for (int frame = 0; frame < 100; ++frame) {
      CollectParticles(system, {}, 7, 1000, sprites);
      ASSERT_EQ(static_cast<int>(sprites.size()), system.ParticleCount()) << looping << " " << frame;
      system.Simulate(1.0f / 60.0f);
    }
  }
  system.Stop();
  CollectParticles(system, {}, 7, 1000, sprites);
  EXPECT_TRUE(sprites.empty());
}

TEST(ParticleBurstTest, ParticlesFlyOutFadeAndLookTheSameEveryRun) {
  ParticleSystem system;
  system.emissionCount = 20;
  system.startLifetime = 1.0f;
  system.startColor = {1, 0.5f, 0, 1};
  system.Play();
  // Half of the lifetime has passed, so the particles have left the origin and their alpha lies
  // strictly between 0 and 1.
  system.Simulate(0.5f);
  std::vector<ParticleSprite> first, again, limited;
  CollectParticles(system, {1, 2, 3}, 42, 1000, first);
  CollectParticles(system, {1, 2, 3}, 42, 1000, again);
  ASSERT_EQ(first.size(), 20u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, again[i].position);
    EXPECT_GT(Distance(first[i].position, {1, 2, 3}), 0.1f);
    EXPECT_LT(first[i].color.a, 1.0f);
    EXPECT_GT(first[i].color.a, 0.0f);
  }
  CollectParticles(system, {1, 2, 3}, 42, 5, limited);
  EXPECT_EQ(limited.size(), 5u);
  const void* storage = first.data();
  CollectParticles(system, {1, 2, 3}, 42, 1000, first);
  EXPECT_EQ(first.data(), storage);  // a steady frame reuses its buffer
}

}  // namespace
}  // namespace kindling
