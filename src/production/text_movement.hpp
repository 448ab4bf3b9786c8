#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class Camera;
class Text;

// One pooled earnings text: shows what the stick just paid, rises, fades and switches itself
// off.
class TextMovement : public Component {
 public:
  static constexpr float kRiseSpeed = 2.0f;
  static constexpr float kShowSeconds = 0.9f;
  static constexpr float kFadeSeconds = 2.0f;
  static constexpr float kFadeTo = 0.5f;

  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnLateFrame() override;

  void ShowText();
  int GoldenWaterFactor() const { return _goldenWaterFactor; }

  Text* earningText = nullptr;

 private:
  Camera* _mainCam = nullptr;
  int _goldenWaterFactor = 1;
};

}  // namespace kindling
