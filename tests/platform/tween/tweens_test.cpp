/*
 * Runs tweens through App::Frame in fixed steps and checks the values they write, when their
 * callbacks run, and how they end. A test makes objects in the scene, starts tweens from
 * app.tweens, lets Run pass some time and reads the targets back. Expected numbers follow from the
 * step and the ease, so most tests choose a linear ease. Later tests kill tweens from callbacks,
 * destroy targets, change the time scale and reuse pooled records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/render/light.hpp"
#include "platform/widgets/image.hpp"

namespace kindling {
namespace {
using Journal = std::vector<std::string>;
// A step that adds up exactly at the times the tests ask about.
constexpr double kStep = 0.05;

class TweensTest : public ::testing::Test {
 protected:
  SceneObject& Make(const char* name, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    scene.Awaken(o);
    return o;
  }
  void Run(double seconds) {
    // Rounded, not cut: 0.15 / 0.05 comes out just under 3 in doubles and would lose a frame.
    // Times passed in should be multiples of kStep.
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) app.Frame(kStep);
  }
  Tweens& tweens() { return app.tweens; }

  App app;
  Scene scene{"tweens"};
};

// One row: after at seconds of a one-second move from 0 to 10, the object stands at x, and done
// says whether the tween has completed and gone. Cycles of -1 loop without end.
struct LoopCase {
  LoopType type;
  int cycles;
  double at;
  float x;
  bool done;
};

TEST_F(TweensTest, LoopModesGiveTheseValuesAtTheseTimes) {
  // Yoyo runs every second cycle backwards: at 1.25 it is a quarter of the way back, 10 - 2.5 =
  // 7.5, where Restart is at 2.5. So two yoyo cycles end at 0 and three at 10.
  const LoopCase cases[] = {
      {LoopType::Restart, 1, 0.5, 5.0f, false},  {LoopType::Restart, 1, 1.0, 10.0f, true},
      {LoopType::Restart, 2, 1.25, 2.5f, false}, {LoopType::Restart, 2, 2.0, 10.0f, true},
      {LoopType::Yoyo, 2, 1.25, 7.5f, false},    {LoopType::Yoyo, 2, 2.0, 0.0f, true},
      {LoopType::Yoyo, 3, 3.0, 10.0f, true},     {LoopType::Yoyo, -1, 3.25, 7.5f, false},
      {LoopType::Restart, -1, 5.5, 5.0f, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.cycles << " at " << c.at);
    SceneObject& o = Make("mover");
    int completions = 0;
    tweens()
        .MoveLocalAxisTo(o.transform, Axis::X, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.cycles, c.type)
        .OnComplete([&] { ++completions; });
    Run(c.at);
    EXPECT_NEAR(o.transform.LocalPosition().x, c.x, 1e-4f);
    // Completion comes once, after the last cycle, not once a cycle.
    EXPECT_EQ(completions, c.done ? 1 : 0);
    EXPECT_EQ(tweens().CountTweensOf(o), c.done ? 0 : 1);
    // Unfinished and endless tweens must stop here, since their callback refers to this round's
    // completions.
    tweens().KillAll();
  }
}

TEST_F(TweensTest, DefaultEaseIsOutQuadAndAChosenEaseIsUsed) {
  SceneObject& a = Make("a");
  SceneObject& b = Make("b");
  tweens().MoveTo(a.transform, {10, 0, 0}, 1.0f);
  tweens().MoveTo(b.transform, {10, 0, 0}, 1.0f).SetEase(Ease::OutBounce);
  Run(0.5);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75 of the way. OutBounce gives 0.765625 there, close
  // by but well outside the tolerance.
  EXPECT_NEAR(a.transform.Position().x, 7.5f, 1e-4f);
  EXPECT_NEAR(b.transform.Position().x, 7.65625f, 1e-4f);
}

TEST_F(TweensTest, DelayWaitsAndStartValuesAreReadWhenItEnds) {
  SceneObject& o = Make("o");
  int starts = 0;
  tweens().MoveLocalAxisTo(o.transform, Axis::X, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
    ++starts;
  });
  Run(0.25);
  o.transform.SetLocalPosition(o.transform.LocalPosition().WithX(4.0f));  // moved by someone else while the tween waits
  Run(0.2);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(o.transform.LocalPosition().x, 4.0f);
  Run(0.55);  // half a second into the tween
  EXPECT_EQ(starts, 1);
  // Halfway from 4 to 10 is 7. A start value read when the tween was made would give 5.
  EXPECT_NEAR(o.transform.LocalPosition().x, 7.0f, 1e-4f);
}

TEST_F(TweensTest, CallbacksRunInOrderAndACompletionMayStartTheNextTween) {
  SceneObject& button = Make("button");
  Journal journal;
  float scaleWhenFirstEnded = 0;
  // Up to 1.06 and back, chained the way a button pops.
  tweens()
      .ScaleTo(button.transform, 1.06f, 0.2f)
      .OnStart([&] { journal.push_back("start"); })
      .OnUpdate([&] {
        // A run of updates is noted once, however many frames it takes. back() needs a non-empty
        // journal, so this also relies on OnStart running before the first update.
        if (journal.back() != "update") journal.push_back("update");
      })
      .OnComplete([&] {
        journal.push_back("complete");
        scaleWhenFirstEnded = button.transform.LocalScale().x;
        tweens().ScaleTo(button.transform, 1.0f, 0.15f).OnComplete([&] { journal.push_back("back"); });
      });
  Run(0.2);
  EXPECT_EQ(journal, (Journal{"start", "update", "complete"}));
  EXPECT_NEAR(scaleWhenFirstEnded, 1.06f, 1e-5f);
  // The second tween had no time yet: made during the step, it moves from the next frame.
  EXPECT_NEAR(button.transform.LocalScale().x, 1.06f, 1e-5f);
  Run(0.15);
  EXPECT_EQ(journal.back(), "back");
  EXPECT_NEAR(button.transform.LocalScale().x, 1.0f, 1e-5f);
  EXPECT_EQ(tweens().RunningCount(), 0u);
}

TEST_F(TweensTest, KillTweensOfStopsExactlyThatTargetsTweensWithoutCallbacks) {
  SceneObject& a = Make("a");
  SceneObject& b = Make("b");
  Image& image = a.AddComponent<Image>();
  int completions = 0;
  auto count = [&] { ++completions; };
  tweens().MoveTo(a.transform, {10, 0, 0}, 1.0f).OnComplete(count);
  tweens().ScaleTo(a.transform, 2.0f, 1.0f).OnComplete(count);
  tweens().FadeTo(image, 0.0f, 1.0f).OnComplete(count);
  tweens().MoveTo(b.transform, {10, 0, 0}, 1.0f).OnComplete(count);
  Run(0.5);
  const Vec3 frozen = a.transform.Position();
  // The move and the scale both have the transform as their target; the fade belongs to the image
  // and goes on.
  EXPECT_EQ(tweens().KillTweensOf(a.transform), 2);
  Run(1.0);
  EXPECT_EQ(a.transform.Position(), frozen);
  EXPECT_EQ(image.color.a, 0.0f);  // the image is a target of its own
  EXPECT_EQ(b.transform.Position().x, 10.0f);
  // The fade and b's move completed; the two killed tweens did not call back.
  EXPECT_EQ(completions, 2);
}

TEST_F(TweensTest, KillingFromInsideACallbackIsSafe) {
  SceneObject& o = Make("o");
  SceneObject& other = Make("other");
  Journal journal;
  // The first tween's update stops every tween of its target, itself included, and starts
  // a fresh one in their place.
  tweens()
      .MoveLocalAxisTo(o.transform, Axis::X, 10.0f, 1.0f)
      .OnUpdate([&] {
        journal.push_back("first update");
        // Given the object, this finds the tweens on its transform: the one now running its
        // callback and the Y move that has not had its turn in this step.
        tweens().KillTweensOf(o);
        tweens().ScaleTo(o.transform, 3.0f, 0.1f).OnComplete([&] { journal.push_back("fresh complete"); });
      })
      .OnComplete([&] { journal.push_back("first complete"); });
  tweens()
      .MoveLocalAxisTo(o.transform, Axis::Y, 10.0f, 1.0f)
      .OnUpdate([&] { journal.push_back("second update"); })
      .OnComplete([&] { journal.push_back("second complete"); });
  // A completion that stops everything else.
  tweens().Value(0, 1, 0.2f, [](double) {}).OnComplete([&] {
    // This tween writes nothing and serves as a timer of 0.2 seconds.
    journal.push_back("stopper");
    tweens().KillAll();
  });
  tweens().MoveTo(other.transform, {5, 0, 0}, 1.0f).OnComplete([&] { journal.push_back("other complete"); });
  Run(1.5);
  // The fresh tween is made in the first frame, moves from the second and ends in the third, at
  // 0.15; the stopper ends in the fourth, at 0.2. The Y move is killed before its first update, so
  // y stays 0.
  EXPECT_EQ(journal, (Journal{"first update", "fresh complete", "stopper"}));
  EXPECT_EQ(o.transform.LocalScale().x, 3.0f);
  EXPECT_EQ(o.transform.LocalPosition().y, 0.0f);
  EXPECT_GT(other.transform.Position().x, 0.0f);
  EXPECT_LT(other.transform.Position().x, 5.0f);
  EXPECT_EQ(tweens().RunningCount(), 0u);
}

TEST_F(TweensTest, ATweenOnADestroyedTargetEndsQuietly) {
  SceneObject& o = Make("o");
  Image& image = o.AddComponent<Image>();
  Light& light = o.AddComponent<Light>();
  int calls = 0;
  auto note = [&] { ++calls; };
  tweens().MoveTo(o.transform, {10, 0, 0}, 1.0f).OnComplete(note);
  tweens().FadeTo(image, 0.0f, 1.0f).OnComplete(note);
  double number = 0;
  // The last argument names the light as the target, so the tween ends with the light although its
  // setter writes to a local number.
  tweens().Value(0, 100, 1.0f, [&](double v) { number = v; }, &light).OnComplete(note);
  Run(0.5);
  const Vec3 position = o.transform.Position();
  const float alpha = image.color.a;
  const double numberThen = number;
  Destroy(o);  // freed at the end of the frame; the tweens stop before that
  app.Frame(kStep);
  EXPECT_EQ(o.transform.Position(), position);
  EXPECT_EQ(image.color.a, alpha);
  EXPECT_EQ(number, numberThen);
  // o and image are read only above this flush, as they may be freed by it. The frames after it
  // must not touch them.
  scene.FlushDestroyed();
  Run(1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens().RunningCount(), 0u);
}

TEST_F(TweensTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
  SceneObject& game = Make("game");
  SceneObject& real = Make("real");
  tweens().MoveLocalAxisTo(game.transform, Axis::X, 10.0f, 1.0f).SetEase(Ease::Linear);
  tweens().MoveLocalAxisTo(real.transform, Axis::X, 10.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
  Run(0.25);
  app.clock.SetTimeScale(0.0f);  // an advertisement is showing
  Run(0.5);
  EXPECT_NEAR(game.transform.LocalPosition().x, 2.5f, 1e-4f);
  EXPECT_NEAR(real.transform.LocalPosition().x, 7.5f, 1e-4f);
  // At double speed 0.25 seconds count as 0.5 for the game tween, taking it from 2.5 to 7.5. The
  // real-time one has had its full second by then and stands at 10.
  app.clock.SetTimeScale(2.0f);
  Run(0.25);
  EXPECT_NEAR(game.transform.LocalPosition().x, 7.5f, 1e-4f);
  EXPECT_EQ(real.transform.LocalPosition().x, 10.0f);
}

TEST_F(TweensTest, AStaleHandleNeverReachesTheTweenThatReusedItsRecord) {
  SceneObject& o = Make("o");
  TweenHandle first = tweens().ScaleTo(o.transform, 2.0f, 0.1f).GetHandle();
  EXPECT_TRUE(first.IsRunning());
  Run(0.1);
  EXPECT_FALSE(first.IsRunning());
  const std::size_t pool = tweens().PoolSize();
  TweenHandle second = tweens().ScaleTo(o.transform, 3.0f, 1.0f).GetHandle();
  EXPECT_EQ(tweens().PoolSize(), pool);  // the record came back from the pool
  // The old handle refers to the record that second now uses, so Kill has to notice that the
  // record has passed to another tween and do nothing.
  first.Kill();
  EXPECT_TRUE(second.IsRunning());
  second.Kill();
  EXPECT_FALSE(second.IsRunning());
  EXPECT_EQ(TweenHandle().Get(), nullptr);
  // Steady churn does not grow the pool.
  for (int i = 0; i < 50; ++i) {
    // Lasts a single step, so its record is free again before the next round takes one.
    tweens().MoveTo(o.transform, {1, 0, 0}, 0.05f);
    Run(0.05);
  }
  EXPECT_LE(tweens().PoolSize(), pool + 1);
}

TEST_F(TweensTest, RotationsTurnTheShortWayAndLookAtCanTurnOnTheGroundOnly) {
  SceneObject& turner = Make("turner");
  turner.transform.SetLocalEulerAngles({0, 350, 0});
  tweens().RotateLocalTo(turner.transform, Vec3{0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  Run(0.5);
  // Halfway through the 20 degrees, not the 340 the long way round.
  EXPECT_LT(AngleBetween(turner.transform.LocalRotation(), Quat::Identity()), 0.01f);

  SceneObject& walker = Make("walker");
  walker.transform.SetEulerAngles({20, 0, 0});  // leaning forward
  tweens().LookAt(walker.transform, {10, 5, 0}, 0.1f, true);
  SceneObject& looker = Make("looker");
  tweens().LookAt(looker.transform, {0, 10, 10}, 0.1f);
  Run(0.1);
  // With the last argument true the height of the target is ignored: the lean of 20 stays and only
  // the heading turns, to 90 for a point along +x. The looker tilts as well; its target is as high
  // as it is far, so y and z are both the root of one half.
  const Vec3 turned = walker.transform.EulerAngles();
  EXPECT_NEAR(turned.x, 20.0f, 0.01f);
  EXPECT_NEAR(turned.y, 90.0f, 0.01f);
  const Vec3 forward = looker.transform.Forward();
  EXPECT_NEAR(forward.y, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
}

TEST_F(TweensTest, EveryKindOfValueMovesHalfwayInHalfTheTime) {
  SceneObject& parent = Make("parent");
  parent.transform.SetLocalPosition({0, 2, 0});
  SceneObject& child = Make("child", &parent);
  Image& image = child.AddComponent<Image>();
  Light& light = child.AddComponent<Light>();
  light.intensity = 0.0f;
  image.fillAmount = 1.0f;
  double money = 0;
  double gems = 10;
  // All seven tweens exist before the first SetEase, so a Tween's address must stay valid while
  // further ones are made.
  for (Tween* t : {&tweens().MoveAxisTo(child.transform, Axis::Y, 12.0f, 1.0f),  // world y, under a raised parent
                   &tweens().ScaleAxisTo(child.transform, Axis::X, 0.0f, 1.0f),
                   &tweens().FadeTo(image, 0.0f, 1.0f),
                   &tweens().FillTo(image, 0.0f, 1.0f),
                   &tweens().IntensityTo(light, 6.0f, 1.0f),
                   // A count-up keeps the precision of a large amount.
                   &tweens().Value(1e15, 1e15 + 2.0, 1.0f, [&](double v) { money = v; }),
                   &tweens().To([&] { return gems; }, [&](double v) { gems = v; }, 20.0, 1.0f)}) {
    // Under the default ease, half the time would give three quarters of the way.
    t->SetEase(Ease::Linear);
  }
  Run(0.5);
  // The child starts at world y 2, from its parent, and halfway to 12 is 7. Taken as local, the
  // move would reach 6 + 2 = 8.
  EXPECT_NEAR(child.transform.Position().y, 7.0f, 1e-4f);
  EXPECT_NEAR(child.transform.LocalScale().x, 0.5f, 1e-5f);
  EXPECT_EQ(child.transform.LocalScale().y, 1.0f);
  EXPECT_NEAR(image.color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(image.fillAmount, 0.5f, 1e-5f);
  EXPECT_NEAR(light.intensity, 3.0f, 1e-4f);
  // Near 1e15 neighbouring floats are millions apart, so a tween that went through float would
  // lose the whole change of 2.
  EXPECT_NEAR(money, 1e15 + 1.0, 1e-3);
  EXPECT_NEAR(gems, 15.0, 1e-4);
}

TEST_F(TweensTest, AZeroLengthTweenEndsAtTheNextStepEvenWhenLooping) {
  SceneObject& o = Make("o");
  int completions = 0;
  // Endless cycles of no length would never use up a frame's time, so a zero duration has to win
  // over the loop count: one step, the end value, one completion.
  tweens().ScaleTo(o.transform, 0.0f, 0.0f).SetLoops(-1).OnComplete([&] { ++completions; });
  app.Frame(kStep);
  EXPECT_EQ(o.transform.LocalScale(), Vec3::Zero());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens().RunningCount(), 0u);
}

}  // namespace
}  // namespace kindling
