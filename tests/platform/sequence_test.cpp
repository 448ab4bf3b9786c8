/*
 * Steps coroutine sequences and named delayed calls through simulated frames and checks when they
 * run, stop and are cancelled. Frames moves the app clock, the scene and the scheduler by hand, so
 * time passes only when a test asks for it. The components log or count what their sequences
 * reach, and the tests compare that with the frames run and with the scheduler's own counts.
 */
#include <gtest/gtest.h>

#include "platform/app/app.hpp"

namespace kindling {
namespace {
constexpr double kFrame = 1.0 / 60.0;

struct Stepper : Component {
  std::vector<std::string> steps;
  Sequence Run() {
    steps.push_back("start");
    co_await WaitFor(0.5);
    steps.push_back("after 0.5 s");
    co_await NextFrame();
    steps.push_back("next frame");
    co_await WaitUntil([this] { return go; });
    steps.push_back("until");
    co_await WaitRealtime(1.0);
    steps.push_back("realtime");
  }
  bool go = false;
};

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = &scene.CreateObject("o");
    stepper = &object->AddComponent<Stepper>();
    scene.Awaken(*object);
  }
  // The clock moves first, so the scheduler, resumed last, sees the new time. At 1/60 s a frame,
  // 30 frames make 0.5 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      app.clock.BeginFrame(kFrame);
      scene.RunFrame();
      app.scheduler.Resume(app.clock);
    }
  }
  // Declared before the scene, so it is built first and destroyed after it.
  App app;
  Scene scene{"s"};
  SceneObject* object = nullptr;
  Stepper* stepper = nullptr;
};

TEST_F(SequenceTest, RunsToEachWaitAndResumesWhenItIsOver) {
  stepper->StartSequence(stepper->Run());
  EXPECT_EQ(stepper->steps, (std::vector<std::string>{"start"}));
  // 29 frames are about 0.483 s, just short of the 0.5 s wait; the next frame reaches it.
  Frames(29);
  EXPECT_EQ(stepper->steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(stepper->steps.back(), "after 0.5 s");
  Frames(1);
  EXPECT_EQ(stepper->steps.back(), "next frame");
  Frames(5);
  EXPECT_EQ(stepper->steps.back(), "next frame");
  stepper->go = true;
  app.clock.SetTimeScale(0);  // real time goes on at time scale 0
  Frames(1);
  EXPECT_EQ(stepper->steps.back(), "until");
  Frames(60);
  EXPECT_EQ(stepper->steps.back(), "realtime");
  EXPECT_EQ(app.scheduler.RunningSequences(), 0u);
}

TEST_F(SequenceTest, GameTimeWaitStandsStillAtTimeScaleZero) {
  stepper->StartSequence(stepper->Run());
  app.clock.SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(stepper->steps.size(), 1u);
}

TEST_F(SequenceTest, StopsWhenTheObjectIsSwitchedOffOrDestroyed) {
  stepper->StartSequence(stepper->Run());
  object->SwitchOff();
  EXPECT_EQ(app.scheduler.RunningSequences(), 0u);
  object->SwitchOn();
  // A full second, twice the first wait, so a sequence that had survived would have logged again.
  Frames(60);
  EXPECT_EQ(stepper->steps.size(), 1u);  // switching on again does not resume it
  stepper->StartSequence(stepper->Run());
  EXPECT_EQ(app.scheduler.RunningSequences(), 1u);
  scene.Destroy(*object);
  EXPECT_EQ(app.scheduler.RunningSequences(), 0u);
  stepper->StartSequence(stepper->Run());  // a switched-off object starts nothing
  EXPECT_EQ(app.scheduler.RunningSequences(), 0u);
}

struct SelfStopper : Component {
  int after = 0;
  Sequence Run() {
    co_await NextFrame();
    Object().SwitchOff();  // stops this very sequence
    // Still reached: the body runs on to its next co_await and is not resumed from there, so the
    // count ends at 1 and not 2.
    ++after;
    co_await NextFrame();
    ++after;
  }
};

TEST_F(SequenceTest, ASequenceMaySwitchItsOwnObjectOff) {
  auto& s = object->AddComponent<SelfStopper>();
  s.StartSequence(s.Run());
  Frames(3);
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(app.scheduler.RunningSequences(), 0u);
}

TEST_F(SequenceTest, CallsByNameRunCancelAndRepeatKeepingTheOvershoot) {
  int later = 0, repeating = 0;
  stepper->CallLater("Later", 0.1f, [&] { ++later; });
  stepper->CallRepeating("Tick", 0.0f, 0.25f, [&] { ++repeating; });
  EXPECT_TRUE(stepper->IsCallPending("Later"));
  Frames(6);
  EXPECT_EQ(later, 1);
  EXPECT_FALSE(stepper->IsCallPending("Later"));
  Frames(54);  // one second: ticks at 0, 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(repeating, 5);
  stepper->CancelCall("Tick");
  Frames(60);
  EXPECT_EQ(repeating, 5);
  stepper->CallLater("Later", 1.0f, [&] { ++later; });
  stepper->CancelCall("Later");
  EXPECT_FALSE(stepper->IsCallPending("Later"));
  Frames(120);
  EXPECT_EQ(later, 1);
}

TEST_F(SequenceTest, ARepeatingCallMayCancelItselfAndScheduleAnother) {
  int ticks = 0, followUps = 0;
  stepper->CallRepeating("Tick", 0.0f, 0.1f, [&] {
    ++ticks;
    // Cancels the very call that is running, then adds another from inside it, so the pending
    // calls change while one of them is being run.
    stepper->CancelCall("Tick");
    stepper->CallLater("FollowUp", 0.0f, [&] { ++followUps; });
  });
  // Half a second, room for several more ticks at 0.1 s had the cancel not held.
  Frames(30);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(followUps, 1);
  EXPECT_EQ(app.scheduler.PendingCalls(), 0u);
}

}  // namespace
}  // namespace kindling
