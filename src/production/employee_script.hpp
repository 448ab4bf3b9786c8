#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"
#include "platform/tween/tween_handle.hpp"

namespace kindling {

class Animator;
class MeshRenderer;
class SceneObject;

// One worker: waits in the line, is let go, carries the next stick to its slot, lays it, gets
// it paid and walks back round to the end of the line; at the end of a level it gathers and
// faces the figure. The roster drives it once per frame through CustomUpdate. Points are scene
// objects placed by the authors; only their transforms are read.
class EmployeeScript : public Component {
 public:
  enum class State : int {
    Forward = 0,
    Backward = 1,
    Dropping = 2,
    IdleWatering = 3,
    Exit = 4,
    Rest = 5,
    MoveInCircle = 6,
    Idle = 7,
    Dance = 8,
    GoingToHome = 9,
  };

  // Close enough to a point to count as there.
  static constexpr float kReachDistance = 0.2f;
  // Closer, for standing in line.
  static constexpr float kLineReachDistance = 0.1f;

  void OnCreated() override;
  void OnContact(SceneObject& other) override;

  // The per-frame driver; throws std::out_of_range for a state outside the enumeration.
  void CustomUpdate();
  // Let go from the head of the line: takes the next slot (if any) and a stick out of the box.
  void ReadyToMoveTowardTarget();
  void UpdatePositionInQueue(int index) { _targetIndex = index; }
  // `changeDirection` is kept for the callers' sake; it changes nothing.
  void UpdatePositionInQueue(int index, int targetIndex, bool changeDirection);
  // The figure is complete: drop what is carried and walk to the gathering point.
  void SetGoToHome();
  void PlayCelebration();

  int TargetIndex() const { return _targetIndex; }
  bool IsCarried() const { return _isCarried; }
  SceneObject* TargetObject() const { return _targetObject; }
  SceneObject* CenterPosition() const { return _centerPosition; }
  void SetCenterPosition(SceneObject* point) { _centerPosition = point; }

  const char* DescribedName() const override { return "EmployeeScript"; }
  void Describe(nlohmann::json& out) const override;

  State employeeState = State::Backward;
  int currentIndex = 0;
  // Copies of the field's lists in recycled memory, so a worker made for a new level takes the
  // last level's blocks.
  RecycledVector<SceneObject*> pathTowardsMatchStick;  // from the roster
  RecycledVector<SceneObject*> exitPoint;              // from the roster; the first one is used
  SceneObject* finalDestination = nullptr;          // from the roster
  RecycledVector<SceneObject*> finalPoints;            // from the roster
  bool isMoveInCircle = false;
  int finalDestinationIndex = 0;
  bool finalPositionReached = false;
  SceneObject* targetStone = nullptr;  // the slot being carried to
  // With the template: the stick in hand, its carry and putting-down poses, the glow and trail.
  SceneObject* stickMeshFilter = nullptr;
  MeshRenderer* otherStoneMesh = nullptr;
  SceneObject* currentStickPosition = nullptr;
  SceneObject* jigSawPosition = nullptr;
  SceneObject* StickPlacingPosition = nullptr;
  SceneObject* jigSawPlacingPosition = nullptr;
  SceneObject* goldenEffect = nullptr;
  SceneObject* trailEffect = nullptr;

 private:
  // Steps toward the point at the crew's speed; the new world position.
  Vec3 MoveTowards(Vec3 from, Vec3 point);
  // Steps and turns toward the point; the distance left.
  float WalkTo(const SceneObject& point);
  void TurnTowards(Vec3 point);
  void MoveBackward();
  void DropMatch();
  void WorkAfterPlacingMatch();
  void JoinLineAfterExit();
  void GoToHomeStep();
  void MoveInCircleStep();
  void HoldStickAt(const SceneObject* pose);
  bool IsJigsawLevel() const;
  void Play(const char* state);
  // The index within a path of `count` points; one outside it is logged once and brought in.
  int InPath(int index, int count, const char* path);

  int _targetIndex = 0;
  SceneObject* _centerPosition = nullptr;  // from the roster
  SceneObject* _targetObject = nullptr;
  MeshRenderer* _stickMeshRenderer = nullptr;
  Animator* _animator = nullptr;
  bool _isCarried = false;
  Vec3 _tempRotation{};
  TweenHandle _turn;
  bool _indexReported = false;
};

}  // namespace kindling
