#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"
#include "platform/tween/tween_handle.hpp"

namespace kindling {

class Button;
class SceneObject;
class Text;

// The look of a watch-an-advertisement button: while it can be pressed it pulses (unless motion
// is reduced) and its labels
// take `enableColor`; while it cannot, it rests, its labels take `disableColor` and `adsLogo`
// shows. Re-applied every frame until a rewarded advertisement is loaded, then left alone until
// it is switched off and on again.
class EffectDisable : public Component {
 public:
  static constexpr float kPulseScale = 1.05f;
  static constexpr float kPulseSeconds = 0.45f;

  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
  void OnFrame() override;

  const char* DescribedName() const override { return "EffectDisable"; }
  void Describe(nlohmann::json& out) const override;

  bool IsPulsing() const;

  Button* button = nullptr;
  Button* gemIconOnBtn = nullptr;  // optional
  kindling::Text* Text = nullptr;
  kindling::Text* text1 = nullptr;
  Color enableColor{1, 1, 1, 1};
  Color disableColor{0.8f, 0.8f, 0.8f, 1};
  SceneObject* adsLogo = nullptr;
  int counter = 0;

 private:
  void ApplyLook(bool pulse);
  void StartPulse();
  void StopPulse();

  TweenHandle _pulse;
};

}  // namespace kindling
