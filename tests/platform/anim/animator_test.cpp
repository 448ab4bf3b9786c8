/*
 * Tests an animator with two layers, mostly by moving time by hand. A test picks states with Play
 * or SetBool, and Run adds to `elapsed` before each Advance, so the recorder on the same object
 * stamps an event with the end of the step in which it fired. With steps of 0.1 seconds, an event
 * at 0.25 is noted as 300. The frame loop test leaves `elapsed` alone and only counts events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_event_listener.hpp"
#include "platform/anim/animator.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

// Writes "name@seconds" for each clip event, seconds being the time the test has advanced.
class EventRecorder : public Component, public AnimationEventListener {
 public:
  // The stamp is in whole milliseconds, rounded: 0.25 seconds becomes @250. Play is called here
  // from inside the animator's own Advance, so the state changes halfway through a step.
  void OnAnimationEvent(std::string_view name) override {
    events.push_back(std::string(name) + "@" + std::to_string(static_cast<int>(*clock * 1000 + 0.5)));
    if (name == playOnEvent) Object().GetComponent<Animator>()->Play(playState, 0);
  }
  std::vector<std::string> events;
  const double* clock = nullptr;
  std::string playOnEvent;
  std::string playState;
};

using Events = std::vector<std::string>;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.scenes.Register("Main", [this](Scene& s) {
      SceneObject& worker = s.CreateObject("worker");
      Animator& a = worker.AddComponent<Animator>();
      // The first state added to a layer is the one it starts in, here Idle on both layers.
      a.AddState(0, "Idle", 2.0f);
      a.AddState(0, "Walk", 1.0f);
      // Added out of order, yet the tests expect 0.25 before 0.75. Times are seconds into the
      // clip, not fractions of it: Drop's event at 0.4 sits at the very end of its 0.4 seconds.
      a.AddEvent(0, "Walk", 0.75f, "PlaceFoot2");
      a.AddEvent(0, "Walk", 0.25f, "PlaceFoot1");
      a.AddState(0, "Drop", 0.4f, false);
      a.AddEvent(0, "Drop", 0.4f, "Dropped");
      a.AddState(0, "Wave", 1.0f);
      a.AddEvent(0, "Wave", 0.0f, "WaveStart");
      a.AddState(1, "Idle", 1.0f);
      a.AddState(1, "Cheering", 1.0f);
      a.AddBool("StartWave");
      a.AddTransition(0, "Idle", "StartWave", true, "Wave");
      a.AddTransition(0, "Wave", "StartWave", false, "Idle");
      worker.AddComponent<EventRecorder>().clock = &elapsed;
    });
    app.scenes.LoadNow("Main");
    worker = app.scenes.Active()->Find("worker");
    animator = worker->GetComponent<Animator>();
    recorder = worker->GetComponent<EventRecorder>();
  }
  // Advances in even steps, as frames do.
  void Run(double seconds, double step = 0.05) {
    // Adding 0.05 over and over can end a hair below the target; without the small margin that
    // would run one step too many.
    for (double done = 0; done < seconds - 1e-9; done += step) {
      elapsed += step;
      animator->Advance(static_cast<float>(step));
    }
  }

  App app;
  double elapsed = 0;
  SceneObject* worker = nullptr;
  Animator* animator = nullptr;
  EventRecorder* recorder = nullptr;
};

TEST_F(AnimatorTest, LoopingClipFiresEachEventOncePerLoopAtItsMoment) {
  animator->Play("Walk", 0);
  Run(2.5);
  EXPECT_EQ(recorder->events, (Events{"PlaceFoot1@250", "PlaceFoot2@750", "PlaceFoot1@1250", "PlaceFoot2@1750",
                                      "PlaceFoot1@2250"}));
  EXPECT_NEAR(animator->NormalizedTime(0), 2.5f, 1e-4f);
  // One long step across several loops still fires every passing.
  recorder->events.clear();
  // From 2.5 to 4.5 in one step, which passes 2.75, 3.25, 3.75 and 4.25.
  elapsed += 2.0;
  animator->Advance(2.0f);
  EXPECT_EQ(recorder->events.size(), 4u);
}

TEST_F(AnimatorTest, PlayingTheSameStateAgainDoesNotRestartIt) {
  animator->Play("Walk", 0);
  for (int i = 0; i < 10; ++i) {
    animator->Play("Walk");  // asked every frame by the walking code
    Run(0.1, 0.1);
  }
  EXPECT_EQ(recorder->events, (Events{"PlaceFoot1@300", "PlaceFoot2@800"}));
  animator->Play("Walk", 0, 0.0f);  // an explicit start point restarts
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.0f);
}

TEST_F(AnimatorTest, ClipPlayedOnceEndsAtItsLastMoment) {
  animator->Play("Drop", 0);
  // The second step goes from 0.25 to 0.5 and passes the end at 0.4, hence the stamp 500. The
  // steps after it neither fire again nor move the time past 1.
  Run(1.0, 0.25);
  EXPECT_EQ(recorder->events, (Events{"Dropped@500"}));
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 1.0f);
  EXPECT_EQ(animator->CurrentState(0), "Drop");
}

TEST_F(AnimatorTest, EventAtTheStartFiresOnEntryAndEveryLoop) {
  animator->SetBool("StartWave", true);  // else Wave's transition leaves it at once
  animator->Play("Wave", 0);
  Run(2.05);
  // The event at 0 comes with the first step, not with Play, so it is stamped 50. The later ones
  // fall on the wraps at 1000 and 2000.
  EXPECT_EQ(recorder->events, (Events{"WaveStart@50", "WaveStart@1000", "WaveStart@2000"}));
}

TEST_F(AnimatorTest, BoolParameterTakesTheTransitionFromItsState) {
  EXPECT_EQ(animator->CurrentState(0), "Idle");
  animator->SetBool("StartWave", true);
  EXPECT_EQ(animator->CurrentState(0), "Idle");  // changes at the next advance
  Run(0.05);
  EXPECT_EQ(animator->CurrentState(0), "Wave");
  EXPECT_TRUE(animator->GetBool("StartWave"));
  animator->SetBool("StartWave", false);
  Run(0.05);
  EXPECT_EQ(animator->CurrentState(0), "Idle");

  // Outside the transition's own state the parameter changes nothing, until the state comes.
  animator->Play("Walk", 0);
  animator->SetBool("StartWave", true);
  Run(0.5);
  EXPECT_EQ(animator->CurrentState(0), "Walk");
  animator->Play("Idle", 0);
  Run(0.05);
  EXPECT_EQ(animator->CurrentState(0), "Wave");
  EXPECT_EQ(animator->CurrentState(1), "Idle");  // other layers keep to themselves
}

TEST_F(AnimatorTest, LayersPlayTheirOwnStates) {
  animator->Play("Idle", 1);
  animator->Play("Cheering");  // the first layer that has it
  animator->Play("Walk", 0);
  EXPECT_EQ(animator->CurrentState(0), "Walk");
  EXPECT_EQ(animator->CurrentState(1), "Cheering");
  EXPECT_EQ(animator->LayerCount(), 2);
  EXPECT_EQ(animator->CurrentState(5), "");
}

TEST_F(AnimatorTest, SpeedScalesPlayback) {
  animator->Play("Walk", 0);
  animator->speed = 2;
  Run(0.5);
  // At double speed the clip reaches 0.25 after 0.125 seconds and 0.75 after 0.375, noted at the
  // ends of those steps.
  EXPECT_EQ(recorder->events, (Events{"PlaceFoot1@150", "PlaceFoot2@400"}));
  animator->speed = 0;
  Run(1.0);
  EXPECT_EQ(recorder->events.size(), 2u);
  EXPECT_NEAR(animator->NormalizedTime(0), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, HandlerPlayingAnotherStateEndsTheOldClipsEvents) {
  recorder->playOnEvent = "PlaceFoot1";
  recorder->playState = "Drop";
  animator->Play("Walk", 0);
  elapsed = 1.0;
  animator->Advance(1.0f);  // passes 0.25 and 0.75 in one go
  // The handler leaves Walk at 0.25, so its event at 0.75 must not fire although the step covers
  // it. The rest of the step is not played on Drop either, or its event at 0.4 would be here.
  EXPECT_EQ(recorder->events, (Events{"PlaceFoot1@1000"}));
  EXPECT_EQ(animator->CurrentState(0), "Drop");
}

TEST_F(AnimatorTest, RunsOnGameTimeInTheFrameLoop) {
  animator->Play("Walk", 0);
  for (int i = 0; i < 30; ++i) app.Frame(1.0 / 60.0);
  EXPECT_NEAR(animator->NormalizedTime(0), 0.5f, 1e-3f);
  app.clock.SetTimeScale(0);  // a full-screen ad freezes it
  for (int i = 0; i < 30; ++i) app.Frame(1.0 / 60.0);
  EXPECT_NEAR(animator->NormalizedTime(0), 0.5f, 1e-3f);
  EXPECT_EQ(recorder->events.size(), 1u);
}

TEST_F(AnimatorTest, SwitchingOffStartsOverFromTheFirstStates) {
  animator->Play("Walk", 0);
  animator->Play("Cheering", 1);
  animator->SetBool("StartWave", true);
  Run(0.5);
  // Both layers, the clip time and the bool all go back, so whoever shows the object again has to
  // set them anew.
  worker->SwitchOff();
  worker->SwitchOn();
  EXPECT_EQ(animator->CurrentState(0), "Idle");
  EXPECT_EQ(animator->CurrentState(1), "Idle");
  EXPECT_FALSE(animator->GetBool("StartWave"));
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.0f);
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndChangeNothing) {
  Log::Clear();
  for (int i = 0; i < 3; ++i) {
    animator->Play("Flying");
    animator->SetBool("Fly", true);
  }
  EXPECT_EQ(animator->CurrentState(0), "Idle");
  EXPECT_FALSE(animator->GetBool("Fly"));
  EXPECT_TRUE(Log::Contains("no state Flying"));
  // Play comes first and uses up the one report, so the unknown parameter goes unlogged although
  // it is a different mistake.
  EXPECT_FALSE(Log::Contains("no parameter Fly"));  // once per animator, not every frame
}

}  // namespace
}  // namespace kindling
