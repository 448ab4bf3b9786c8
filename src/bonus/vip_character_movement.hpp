#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"
#include "platform/tween/tween_handle.hpp"

namespace kindling {

class Animator;
class SceneObject;

enum class VipCharacterState { Coming = 0, Idle = 1, Going = 2, None = 3 };

// One variant of the VIP visitor: every vip_time_frequency seconds it walks the level's coming
// path, waves at the camera for vip_time_stay seconds, walks the going path and starts over.
// It stops for good once the figure is complete.
class VipCharacterMovement : public Component {
 public:
  static constexpr float kArriveDistance = 0.1f;
  static constexpr float kTurnSeconds = 0.1f;
  static constexpr float kButtonDelaySeconds = 3.5f;
  // The older variant walks every point at this height.
  static constexpr float kFlatPathHeight = 0.46f;
  static constexpr const char* kWaveParameter = "StartWave";

  void OnFirstFrame() override;
  void OnFrame() override;

  // The figure is complete: a visitor on its way in or waving turns back.
  void CheckVip();
  // Sent away (declined, paid, or its stay is over): walks the going path from where it is.
  void GoingBackState();
  void ShowMe(bool flag);
  void ActiveButton();
  void DeActiveButton();

  const char* DescribedName() const override { return "VipCharacterMovement"; }
  void Describe(nlohmann::json& out) const override;

  VipCharacterState vipCharacterState = VipCharacterState::None;
  int currentPathIndex = 0;
  Vec3 _tempRotation{};
  Animator* vipAnimator = nullptr;
  std::vector<Vec3> vipCharacterComingPath;
  std::vector<Vec3> vipCharacterGoingPath;
  float speed = 2.5f;
  SceneObject* camera = nullptr;
  bool moveToExit = false;
  std::vector<SceneObject*> vipSkin;
  // The screen's button of this variant, shown while the visitor is there.
  SceneObject* vipButton = nullptr;
  // The variant number (vip_improved picks which one plays).
  int variant = 1;

 private:
  Sequence VisitCycle();
  void RestartVisitCycle();
  void Walk(const std::vector<Vec3>& path);
  void EndOfPath();
  void TurnToward(Vec3 point);
  static bool LevelCompleted();

  TweenHandle _turn;
  bool _started = false;
  bool _missingPointReported = false;
};

}  // namespace kindling
