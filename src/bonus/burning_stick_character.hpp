#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Animator;
class SceneObject;

enum class CharacterState : std::uint8_t {
  Idle = 0,
  comingPath = 1,
  startBurningTarget = 2,
  startBurning = 3,
  MoveToTarget = 4,
  MoveToFire = 5,
  exit = 6,
  None = 7,
};

// The finale character: walks in, picks up the big match, strikes it, carries it to the figure,
// lights it and walks off. The paths come from the spawner, which takes them from the level.
class BurningStickCharacter : public Component {
 public:
  static constexpr float kArriveDistance = 0.1f;
  static constexpr float kTurnSeconds = 0.1f;
  static constexpr float kFireAfterSeconds = 0.5f;
  static constexpr float kStrikeSeconds = 1.5f;
  static constexpr float kExitAfterSeconds = 2.0f;

  void OnCreated() override;
  void OnFrame() override;

  void ChangeStateToFire();
  void ExitState();
  void ActiveFire();
  void StartBurning();

  const char* DescribedName() const override { return "BurningStickCharacter"; }
  void Describe(nlohmann::json& out) const override;

  CharacterState characterState = CharacterState::comingPath;
  int currentPathIndex = 0;
  float boosterFactor = 3.0f;
  Vec3 _tempRotation;
  Animator* playerAnimator = nullptr;
  SceneObject* matchStick = nullptr;
  SceneObject* burningPoint = nullptr;
  SceneObject* holdPoint = nullptr;
  SceneObject* fire = nullptr;
  bool isExite = false;

 private:
  // The path walked in a state; null for the states that walk none.
  const std::vector<SceneObject*>* PathOf(CharacterState state) const;
  void Walk(const std::vector<SceneObject*>& path);
  void EndOfPath();
  void TurnToward(Vec3 point);
  void IdleStep();
  void LightTheFigure();
  void SetAnimation(const char* parameter, bool value);

  bool _emptyPathReported = false;
};

}  // namespace kindling
