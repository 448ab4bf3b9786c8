/*
 * Animates the sparks with an endless loop of two half-second phases, each of which starts flares
 * and smaller sequences that run alongside it. StartFunc puts the sparks in their places, starts
 * the loop and schedules the skip button. Switching the object on restarts all this, but only
 * after StartFunc has been called once.
 */
#include "bonus/fire_animation.hpp"

#include <nlohmann/json.hpp>

#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/image.hpp"

namespace kindling {
namespace {

constexpr float kPhaseSeconds = 0.5f;

void Place(SceneObject* spark, float x, float y) {
  if (spark) spark->transform.SetLocalPosition(Vec3{x, y, 0});
}

}  // namespace

void FireAnimation::StartFunc() {
  _started = true;
  if (spark1) spark1->SwitchOff();
  if (spark1Part2) spark1Part2->SwitchOff();
  Place(spark2, 0, -60);
  Place(spark2Part2, 0, -60);
  Place(spark3, -11, 6);
  Place(spark3Part2, 11, 6);
  StartSequence(Alternate());
  if (Preferences::Instance().level_end_state != 0) {
    CallLater("ActiveSkipButton", kSkipButtonDelaySeconds, [this] { ActiveSkipButton(); });
  }
}

void FireAnimation::ActiveSkipButton() {
  if (skipButton) skipButton->SwitchOn();
}

void FireAnimation::OnSwitchedOn() {
  if (_started) StartFunc();
}

void FireAnimation::OnSwitchedOff() {
  if (skipButton) skipButton->SwitchOff();
  // A delayed call still comes after its object is switched off, so without this the button would
  // be switched on behind a hidden panel.
  CancelCall("ActiveSkipButton");
}

// Phase A flares the first spark and sends sparks 2 and 3 up; phase B the same with their
// second images; each lasts half a second.
Sequence FireAnimation::Alternate() {
  for (;;) {
    ++_phases;
    Flare(spark1);
    // One Rise chain serves both phases, since the first spark starts the second itself. They take
    // about 0.7 s and 0.5 s, so the chain ends around 1.2 s, just as the next cycle's spark2 comes
    // on after its 0.2 s wait.
    StartSequence(Rise(spark2, true));
    StartSequence(Scatter(spark3, -55, -11));
    co_await WaitFor(kPhaseSeconds);
    Place(spark1, 5, -90);
    if (spark1) spark1->SwitchOff();

    ++_phases;
    Flare(spark1Part2);
    StartSequence(Scatter(spark3Part2, 55, 11));
    co_await WaitFor(kPhaseSeconds);
    Place(spark1Part2, -5, -90);
    if (spark1Part2) spark1Part2->SwitchOff();
  }
}

void FireAnimation::Flare(SceneObject* spark) {
  if (!spark) return;
  Tweens& tweens = App::Current().tweens;
  spark->SwitchOn();
  tweens.ScaleTo(spark->transform, 0.65f, 0.3f).SetEase(Ease::Linear);
  tweens.MoveLocalTo(spark->transform, Vec3{0, -80, 0}, 0.3f).SetEase(Ease::Linear);
  if (auto* image = spark->GetComponent<Image>()) tweens.FadeTo(*image, 1.0f, kPhaseSeconds).SetEase(Ease::Linear);
}

Sequence FireAnimation::Rise(SceneObject* spark, bool thenSecond) {
  if (!spark) co_return;
  co_await WaitFor(thenSecond ? 0.2 : 0.0);
  Tweens& tweens = App::Current().tweens;
  spark->SwitchOn();
  tweens.ScaleTo(spark->transform, 1.0f, 0.3f).SetEase(Ease::Linear);
  tweens.MoveLocalTo(spark->transform, Vec3{0, -35, 0}, 0.5f).SetEase(Ease::Linear);
  co_await WaitFor(0.5);
  spark->SwitchOff();
  // Back to the smaller size and the low place, so the next rise grows from 0.8 to 1 again.
  spark->transform.SetLocalScale(Vec3{0.8f, 0.8f, 0.8f});
  Place(spark, 0, -60);
  if (!thenSecond) co_return;
  co_await NextFrame();
  StartSequence(Rise(spark2Part2, false));
}

// Runs from 0.3 s to 0.8 s after its start, past the end of its phase but before the same spark is
// used again a full second later.
Sequence FireAnimation::Scatter(SceneObject* spark, float toX, float homeX) {
  if (!spark) co_return;
  co_await WaitFor(0.3);
  Tweens& tweens = App::Current().tweens;
  spark->SwitchOn();
  tweens.MoveLocalTo(spark->transform, Vec3{toX, 70, 0}, 0.5f).SetEase(Ease::Linear);
  tweens.ScaleTo(spark->transform, 0.0f, 0.5f).SetEase(Ease::Linear);
  co_await WaitFor(0.5);
  // The tween has shrunk the spark to nothing; without this reset its next flight would be
  // invisible.
  spark->transform.SetLocalScale(Vec3{1, 1, 1});
  Place(spark, homeX, 6);
  spark->SwitchOff();
}

void FireAnimation::Describe(nlohmann::json& out) const {
  out["phases"] = _phases;
  out["skipButton"] = skipButton && skipButton->IsOn();
}

}  // namespace kindling
