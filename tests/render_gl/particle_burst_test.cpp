/*
 * Steps a ParticleSystem by hand with Play, Simulate and Stop, and checks the sprites
 * CollectParticles derives from it. The system holds the clock and the count; the sprites hold
 * position, size and colour, and are collected into a vector the caller keeps from call to call.
 * Nothing is drawn.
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
    // Duration plus lifetime is 1.3 s, while the hundred frames of 1/60 s cover about 1.67 s. The
    // single burst is therefore followed past its end, and the looping one through several rounds.
    system.duration = 0.3f;
    system.Play();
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

TEST(ParticleBurstTest, ColourAndSizeGoTowardTheirEndValuesOverALife) {
  ParticleSystem smoke;
  smoke.emissionCount = 1;
  smoke.startLifetime = 1.0f;
  smoke.startSize = 1.0f;
  smoke.endSize = 3.0f;
  smoke.startColor = {1, 0.9f, 0.3f, 1};
  smoke.useEndColor = true;
  smoke.endColor = {0.2f, 0.2f, 0.2f, 1};
  smoke.Play();
  std::vector<ParticleSprite> young, old;
  smoke.Simulate(0.05f);
  CollectParticles(smoke, {}, 3, 10, young);
  // The particle is now 0.9 s into its 1 s life. A straight blend gives size 1 + 2 × 0.9 = 2.8
  // against 1.1 at 0.05 s, and red 1 - 0.8 × 0.9 = 0.28 against 0.96.
  smoke.Simulate(0.85f);
  CollectParticles(smoke, {}, 3, 10, old);
  ASSERT_EQ(young.size(), 1u);
  ASSERT_EQ(old.size(), 1u);
  EXPECT_GT(old[0].size, 2.0f * young[0].size);
  EXPECT_LT(old[0].color.r, 0.4f);
  EXPECT_GT(young[0].color.r, 0.9f);
}

}  // namespace
}  // namespace kindling
