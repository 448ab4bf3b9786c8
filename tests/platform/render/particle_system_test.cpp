/*
 * Runs a particle system through app frames of fixed length and checks how long it plays, how many
 * particles live and when it takes part in the frame pass. The fixture's burst emits 4 particles,
 * with a duration of 1 second and a lifetime of 1.5.
 */
#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "platform/render/particle_system.hpp"

namespace kindling {
namespace {
constexpr double kStep = 0.05;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.scenes.Register("Burst", [this](Scene& s) {
      particles = &s.CreateObject("burst").AddComponent<ParticleSystem>();
      particles->duration = 1.0f;
      particles->startLifetime = 1.5f;
      particles->emissionCount = 4;
    });
    app.scenes.LoadNow("Burst");
  }
  void Run(double seconds) {
    // Rounded, because a quotient such as 1.2 / 0.05 may land just under the whole number and a
    // plain cast would lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) app.Frame(kStep);
  }
  App app;
  ParticleSystem* particles = nullptr;
};

TEST_F(ParticleSystemTest, AOneShotPlaysWhenSwitchedOnAndEndsWhenItsLastParticleDies) {
  EXPECT_TRUE(particles->IsPlaying());
  Run(1.2);  // emission is over, the particles still live
  EXPECT_TRUE(particles->IsPlaying());
  EXPECT_EQ(particles->ParticleCount(), 4);
  // At 1.5 seconds in total the lifetime is used up.
  Run(0.3);
  EXPECT_FALSE(particles->IsPlaying());
  EXPECT_EQ(particles->ParticleCount(), 0);
  // Off and on again restarts it, the way the effects replay a burst.
  particles->Object().SwitchOff();
  particles->Object().SwitchOn();
  EXPECT_TRUE(particles->IsPlaying());
  EXPECT_EQ(particles->AliveTime(), 0.0f);
}

TEST_F(ParticleSystemTest, ALoopingSystemOverlapsItsBurstsAndStopClearsThem) {
  particles->looping = true;
  struct Case {
    double until;
    int count;
  };
  double now = 0;
  // A burst starts each second and lives 1.5: one is alive at 0.5, those from 0 and 1 at 1.2, only
  // the second at 1.6, and those from 9 and 10 at 10.2.
  for (Case c : {Case{0.5, 4}, Case{1.2, 8}, Case{1.6, 4}, Case{10.2, 8}}) {
    Run(c.until - now);
    now = c.until;
    EXPECT_EQ(particles->ParticleCount(), c.count) << "at " << c.until;
  }
  EXPECT_TRUE(particles->IsPlaying());
  particles->Stop();
  EXPECT_FALSE(particles->IsPlaying());
  EXPECT_EQ(particles->ParticleCount(), 0);
  Run(0.5);
  EXPECT_FALSE(particles->IsPlaying());
}

TEST_F(ParticleSystemTest, AStoppedSystemLeavesTheFramePassUntilItPlaysAgain) {
  Scene& scene = *app.scenes.Active();
  EXPECT_EQ(scene.FrameListLength(), 1u);
  // Ending by itself must take the system off the frame list, just as switching off does.
  Run(1.5);
  EXPECT_EQ(scene.FrameListLength(), 0u);
  particles->Play();
  EXPECT_EQ(scene.FrameListLength(), 1u);
  Run(1.0);
  EXPECT_EQ(particles->AliveTime(), 1.0f);
  // Stopped while off, it comes back with the object and plays again.
  particles->Object().SwitchOff();
  EXPECT_EQ(scene.FrameListLength(), 0u);
  particles->Object().SwitchOn();
  EXPECT_EQ(scene.FrameListLength(), 1u);
  // Without this flag, switching on neither plays the system nor puts it back on the frame list.
  particles->playOnSwitchOn = false;
  particles->Object().SwitchOff();
  particles->Object().SwitchOn();
  EXPECT_EQ(scene.FrameListLength(), 0u);
  EXPECT_FALSE(particles->IsPlaying());
}

TEST_F(ParticleSystemTest, RunsOnGameTime) {
  Run(0.5);
  // At scale 0 the next 100 frames add no time, so the system neither ages nor ends.
  app.clock.SetTimeScale(0.0f);
  Run(5.0);
  EXPECT_NEAR(particles->AliveTime(), 0.5f, 1e-4f);
  EXPECT_TRUE(particles->IsPlaying());
}

}  // namespace
}  // namespace kindling
