/*
 * Plays the bomb's timeline frame by frame on a simulated clock and checks when each stage comes
 * and what it leaves in the materials. SetUp builds a scene with one bomb, whose blast is a
 * particle system and whose three materials belong to the fixture. The tests start it with PressQ
 * and measure with Until, so one measurement begins where the last one ended.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bonus/bomb_controller.hpp"
#include "platform/app/app.hpp"
#include "platform/render/material.hpp"
#include "platform/render/particle_system.hpp"

namespace kindling {
namespace {
constexpr double kFrame = 1.0 / 60.0;

class BombControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.scenes.Register("S", [this](Scene& s) {
      SceneObject& o = s.CreateObject("bomb");
      bomb = &o.AddComponent<BombController>();
      bomb->explosionPS = &s.CreateObject("explosion", &o).AddComponent<ParticleSystem>();
      // The tests take IsPlaying as the sign of the blast, so the particles must not start with
      // the scene.
      bomb->explosionPS->playOnSwitchOn = false;
      bomb->explosionPS->duration = 30;  // still playing when the timeline ends
      bomb->fuseMat = &fuse;
      bomb->plateMat = &plate;
      bomb->mainMat = &body;
      bomb->waitTime = 1.0f;
    });
    app.scenes.LoadNow("S");
  }
  // Runs one frame itself, so 1/60 s of the timeline may have passed on return. The release is
  // only queued and arrives with the next frame, which lets a later call count as a new press.
  void PressQ() {
    app.input.QueueKeyDown("Q");
    app.Frame(kFrame);
    app.input.QueueKeyUp("Q");
  }
  // Runs frames until `done` holds; the game seconds that took, or -1 after `limit`.
  template <class F>
  double Until(F done, double limit = 20) {
    // The condition is tested after each frame, so a result can be late by up to a frame; the 0.05
    // s tolerances allow three. A condition that never holds simply runs the game for `limit`
    // seconds.
    const double start = app.clock.Time();
    while (app.clock.Time() - start < limit) {
      app.Frame(kFrame);
      if (done()) return app.clock.Time() - start;
    }
    return -1;
  }
  // The fallback of -99 lies far from every expected value, so a property never set cannot pass
  // for one at rest.
  float Fill(const Material& m) const { return m.GetFloat(BombController::kFill, -99); }
  float Rim() const { return body.GetFloat(BombController::kRimlightScale, -99); }

  App app;
  Material fuse, plate, body;
  BombController* bomb = nullptr;
};

TEST_F(BombControllerTest, DefaultTimelineBurnsFiveSecondsBlowsDissolvesAndRefillsTenTimesFaster) {
  PressQ();
  EXPECT_TRUE(bomb->running);
  // Both start at the wrong end of the range, so the first sample replaces them. Sampling stops at
  // the blast, when the rim light jumps to 0.4 and would hide the flicker's own peak.
  float rimLow = 1, rimHigh = -1;
  const double fuseSeconds = Until([&] {
    if (!bomb->explosionPS->IsPlaying()) {
      rimLow = std::min(rimLow, Rim());
      rimHigh = std::max(rimHigh, Rim());
    }
    return bomb->explosionPS->IsPlaying();
  });
  EXPECT_NEAR(fuseSeconds, 5.0, 0.05);
  EXPECT_FLOAT_EQ(Fill(fuse), 0.88f);
  EXPECT_FLOAT_EQ(Rim(), 0.4f);
  // The flicker swings half the rim light's range either side of rest.
  EXPECT_NEAR(rimLow, -0.2f, 0.01f);
  EXPECT_NEAR(rimHigh, 0.2f, 0.01f);

  // The stages after the blast follow one another: 0.5 + 1.0 + 0.5 + 0.5 = 2.5 s. In the last one
  // the fuse refills from 0.88 to 1.6 in 0.5 s, against the 5 s it burned.
  EXPECT_NEAR(Until([&] { return Fill(body) >= 1.6f; }), 0.5, 0.05);
  EXPECT_FLOAT_EQ(Fill(plate), 1.6f);
  EXPECT_NEAR(Until([&] { return Rim() == 0.0f; }), 1.0, 0.05);
  EXPECT_NEAR(Until([&] { return Fill(body) <= -0.15f; }), 0.5, 0.05);
  EXPECT_NEAR(Until([&] { return !bomb->running; }), 0.5, 0.05);
  EXPECT_FLOAT_EQ(Fill(fuse), 1.6f);
}

TEST_F(BombControllerTest, PressingQWhileRunningChangesNothing) {
  PressQ();
  Until([] { return false; }, 2.5);
  const float fill = Fill(fuse);
  PressQ();
  EXPECT_LT(Fill(fuse), fill);  // still burning down, not started again
  // Adds the 2.5 s already run and the one frame inside the second PressQ to the time still left.
  // A restart would give about 7.5 in place of 5.
  EXPECT_NEAR(Until([&] { return bomb->explosionPS->IsPlaying(); }) + 2.5 + kFrame, 5.0, 0.05);
}

TEST_F(BombControllerTest, SwitchedOffMidwayTheNextPressCarriesOn) {
  PressQ();
  Until([] { return false; }, 1.0);
  bomb->Object().SwitchOff();
  EXPECT_FALSE(bomb->running);
  bomb->Object().SwitchOn();
  PressQ();
  EXPECT_TRUE(bomb->running);
  // Until gives -1 on running out of time, so a positive result means the timeline reached its
  // end.
  EXPECT_GT(Until([&] { return !bomb->running; }), 0);
}

TEST_F(BombControllerTest, QuitLeavesTheSharedMaterialsAtRest) {
  PressQ();
  // Stops in the middle of the dissolve, when the body is far from its resting fill, so the values
  // below must have been put back by quitting.
  Until([&] { return Fill(body) > 1.0f; });
  app.Quit();
  EXPECT_FLOAT_EQ(Fill(fuse), 1.6f);
  EXPECT_FLOAT_EQ(Fill(body), -0.15f);
  EXPECT_FLOAT_EQ(Fill(plate), -0.15f);
  EXPECT_FLOAT_EQ(Rim(), 0.0f);
}

}  // namespace
}  // namespace kindling
