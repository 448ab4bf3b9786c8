/*
 * Polls once a frame while `counter` is 1 and sets the labels, logo, gem icon and pulse from
 * whether the button can be pressed. Switching on starts the polling. The frame that finds a
 * rewarded advertisement loaded applies the look once more, now allowing the pulse, and sets
 * `counter` to 0, so the next frame puts itself to sleep. Switching off ends the pulse.
 */
#include "effects/effect_disable.hpp"

#include <nlohmann/json.hpp>

#include "effects/rewarded_ad_readiness.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {

void EffectDisable::OnSwitchedOn() {
  counter = 1;
  WakeFrames();
}

void EffectDisable::OnSwitchedOff() {
  counter = 0;
  StopPulse();
}

void EffectDisable::OnFrame() {
  if (counter != 1) {
    SleepFrames();
    return;
  }
  const RewardedAdReadiness* ads = RewardedAdReadiness::Current;
  if (ads && ads->IsRewardedAdLoaded()) {
    counter = 0;
    ApplyLook(true);
    return;
  }
  // Not ready yet: the look follows the button, but nothing pulses.
  ApplyLook(false);
}

void EffectDisable::ApplyLook(bool pulse) {
  if (!button) return;
  const bool on = button->interactable;
  if (on && pulse) {
    StartPulse();
  } else {
    StopPulse();
  }
  const Color color = on ? enableColor : disableColor;
  if (Text) Text->color = color;
  if (text1) text1->color = color;
  if (adsLogo) adsLogo->SetOn(!on);
  if (gemIconOnBtn) gemIconOnBtn->interactable = on;
}

void EffectDisable::StartPulse() {
  // A pulse already running is kept, since a second tween would fight it over the same scale.
  if (_pulse.IsRunning() || !button || App::Current().MotionReduced()) return;
  _pulse = App::Current()
               .tweens.ScaleTo(button->GetTransform(), kPulseScale, kPulseSeconds)
               .SetEase(Ease::Linear)
               .SetLoops(-1, LoopType::Yoyo)
               .GetHandle();
}

void EffectDisable::StopPulse() {
  if (!_pulse.IsRunning()) return;
  _pulse.Kill();
  _pulse.Reset();
  // A killed pulse can stop part-way to 1.05, so the resting size is put back by hand.
  if (button) button->GetTransform().SetLocalScale(Vec3::One());
}

bool EffectDisable::IsPulsing() const { return _pulse.IsRunning(); }

void EffectDisable::Describe(nlohmann::json& out) const {
  out["counter"] = counter;
  out["pulsing"] = IsPulsing();
}

}  // namespace kindling
