#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Image;
class SceneObject;

// The sparks of the fire-confirmation panel, alternating without end while it is shown, and
// its skip button, shown a second after the panel when the tuning allows skipping.
class FireAnimation : public Component {
 public:
  static constexpr float kSkipButtonDelaySeconds = 1.0f;

  void StartFunc();
  void ActiveSkipButton();
  // Shown again after a panel covered it, the panel starts again from the prepared places.
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

  const char* DescribedName() const override { return "FireAnimation"; }
  void Describe(nlohmann::json& out) const override;

  SceneObject* spark1 = nullptr;
  SceneObject* spark2 = nullptr;
  SceneObject* spark3 = nullptr;
  SceneObject* spark1Part2 = nullptr;
  SceneObject* spark2Part2 = nullptr;
  SceneObject* spark3Part2 = nullptr;
  SceneObject* skipButton = nullptr;

 private:
  Sequence Alternate();
  void Flare(SceneObject* spark);
  Sequence Rise(SceneObject* spark, bool thenSecond);
  Sequence Scatter(SceneObject* spark, float toX, float homeX);

  int _phases = 0;  // phases started, for the state
  bool _started = false;
};

}  // namespace kindling
